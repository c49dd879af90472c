/*
 * Reads one entry out of a zip archive and picks the filled cells out of a sheet's XML by pattern,
 * without a full XML parser. The bytes from leggiZip feed celle, and a failed read gives an empty
 * map.
 */
#include "testsupport/ui/foglioxlsx.h"

#include <QFile>
#include <QRegularExpression>
#include <zip.h>

namespace tavrin::test {

QByteArray leggiZip(const QString &file, const char *voce)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z)
        return {};
    QByteArray dati;
    zip_stat_t st;
    if (zip_stat(z, voce, 0, &st) == 0) {
        if (zip_file_t *f = zip_fopen(z, voce, 0)) {
            dati.resize(qsizetype(st.size));
            // A short read clears the buffer, so a caller never gets half an entry.
            if (zip_fread(f, dati.data(), st.size) != zip_int64_t(st.size))
                dati.clear();
            zip_fclose(f);
        }
    }
    zip_close(z);
    return dati;
}

QMap<QString, Cella> celle(const QByteArray &xml)
{
    QMap<QString, Cella> m;
    // Cells holding neither a plain value nor a single inline text, such as styled blanks, do not
    // match and stay out of the map.
    static const QRegularExpression re(
        QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"([^>]*)>(?:<v>([^<]*)</v>|<is><t[^>]*>([^<]*)</t></is>)</c>"));
    for (auto it = re.globalMatch(QString::fromUtf8(xml)); it.hasNext();) {
        const auto mt = it.next();
        Cella c;
        static const QRegularExpression tipo(QStringLiteral("t=\"([a-zA-Z]+)\""));
        c.tipo = tipo.match(mt.captured(2)).captured(1);
        c.stile = mt.captured(2).contains(QStringLiteral(" s=\""));
        // Group 3 is null when the inline text branch matched, and the text is then in group 4.
        c.valore = mt.captured(3).isNull() ? mt.captured(4) : mt.captured(3);
        m.insert(mt.captured(1), c);
    }
    return m;
}

} // namespace tavrin::test
