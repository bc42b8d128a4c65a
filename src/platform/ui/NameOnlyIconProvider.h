#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>

// Icons and type names for the files a file chooser lists, told from their names alone. Qt's own
// provider (and the desktop's, behind it) opens a file whose name says nothing to learn its
// type; on POSIX, closing that descriptor drops every lock this process holds on the file, so a
// chooser listing the folder of an open data file let another program check point and delete
// its write-ahead log under the counter. Nothing here opens a file.
class NameOnlyIconProvider : public QFileIconProvider
{
public:
    NameOnlyIconProvider();

    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;

private:
    QMimeType typeByName(const QFileInfo &info) const;

    QMimeDatabase m_types;
};
