#pragma once

#include <QByteArrayList>
#include <QString>

// orvan.ini: [Section] headers and Key=Value lines, names matched without regard to case.
// Reading never fails (a missing file, section or key is the empty text); writing rewrites the
// one key's line and keeps every other line of the file byte for byte.
class IniFile
{
public:
    static constexpr int MaxValueLength = 254;

    explicit IniFile(const QString &folder);
    // Any other key file of the same layout (a skin file, for instance).
    static IniFile atPath(const QString &filePath);

    QString path() const { return m_path; }
    QString read(const QString &section, const QString &key) const;
    // False when the file cannot be written; error then says why.
    bool write(const QString &section,
               const QString &key,
               const QString &value,
               QString *error = nullptr) const;

private:
    IniFile() = default;

    struct Location
    {
        int sectionLine = -1; // index of the [Section] line, -1 when absent
        int keyLine = -1;     // index of the Key= line within it, -1 when absent
        int lastLine = -1;    // last non-blank line of the section
    };

    QByteArrayList readLines() const;
    static Location locate(const QByteArrayList &lines, const QString &section, const QString &key);

    QString m_path;
};
