#pragma once

#include "DbError.h"

#include <QColor>
#include <QObject>
#include <QString>

// The one skin of the program: a .skn file (a key file: Background, Text and an optional
// StyleSheet file beside it) giving a background colour, a text colour and a Qt style sheet.
// Without a skin the desktop's own colours stand.
class SkinEngine : public QObject
{
    Q_OBJECT
public:
    static SkinEngine &instance();

    // Loads the skin file; on failure the previous colours stay and the error is thrown
    // (number and description, like any other failure the user is shown).
    void load(const QString &path);
    void reset(); // back to the desktop's colours

    QString path() const { return m_path; }
    QColor background() const { return m_background; }
    QColor text() const { return m_text; }
    QString styleSheet() const { return m_styleSheet; }

    // The skins shipped with the program, in the folder "skins" beside it.
    static QString shippedSkin(const QString &fileName);

signals:
    void changed();

private:
    SkinEngine();

    QString m_path;
    QColor m_background;
    QColor m_text;
    QString m_styleSheet;
};
