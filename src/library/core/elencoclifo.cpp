/*
 * Turns the two cursors into fixed-width records and saves them. The header comes first, then the
 * customers' details, the suppliers' details, a summary and the trailer, which repeats the
 * header's layout under another type. The amounts are rounded in the caller's cursor before a
 * record is built, so the details and the summary rest on the same whole figures. Each pass over
 * the details also fills the totals that the summary prints, so both passes must come before it.
 */
#include "library/core/elencoclifo.h"
#include "frame/core/discopieno.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "library/core/importi.h"

#include <QDate>
#include <QSaveFile>

namespace tavrin {

namespace {

// The detail record adds up to the fixed length: 1 for the type, 70 * 24 = 1680 for the elements,
// 116 blanks and the closing "A" make 1798. Changing one of these constants means adjusting the
// others.
constexpr int ELEMENTI_PER_RECORD = 70;
// 2 characters of prefix, 6 of code and 16 of value.
constexpr int LUNGHEZZA_ELEMENTO = 24;
constexpr int CODA_DETTAGLIO = 116;

const char *const IMPORTI[] = {"imponib", "imposta", "nonimponib", "esente"};

// A value of a row by column name; the empty value when the cursor has no such column.
QVariant campo(const Risultato &r, int riga, const char *nome)
{
    // The row test also covers an empty cursor, whose fields then read as empty.
    const int c = r.indiceColonna(QString::fromLatin1(nome));
    return c < 0 || riga >= r.righe() ? QVariant() : r.valore(riga, c);
}

QString testoCampo(const Risultato &r, int riga, const char *nome) { return campo(r, riga, nome).toString(); }

// Text: upper case, left-aligned, padded with blanks and cut to the width.
QString testo(const QString &valore, int larghezza)
{
    // Upper case comes before the cut because it can lengthen a text ("ß" becomes "SS"); the width
    // has to hold afterwards, or the later fields would shift.
    return valore.trimmed().toUpper().leftJustified(larghezza, QLatin1Char(' '), true);
}

// A whole number right-aligned on blanks, "-" in front when negative.
QString numero(qint64 valore, int larghezza)
{
    return QString::number(valore).rightJustified(larghezza, QLatin1Char(' '), true);
}

// DDMMYYYY, or 8 blanks for the empty date.
QString data(const QVariant &valore)
{
    const QDate d = convertiValore(valore, TipoColonna::Data).toDate();
    return d.isValid() ? d.toString(QStringLiteral("ddMMyyyy")) : QString(8, QLatin1Char(' '));
}

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// The header (type "0") or the trailer (type "9").
QString testata(const Risultato &d, QChar tipo)
{
    // The intermediary's tax code decides whether the other intermediary fields are filled in or
    // left blank.
    const bool intermediario = !testoCampo(d, 0, "inter_cf").trimmed().isEmpty();
    QString r;
    r += tipo;
    r += QStringLiteral("ECF0038");
    r += testo(testoCampo(d, 0, "codfisc"), 16);
    r += testo(testoCampo(d, 0, "partiva"), 11);
    r += testo(testoCampo(d, 0, "cognome"), 26);
    r += testo(testoCampo(d, 0, "nome"), 25);
    r += testo(testoCampo(d, 0, "sesso"), 1);
    r += data(campo(d, 0, "data_nasc"));
    r += testo(testoCampo(d, 0, "comun_nasc"), 40);
    r += testo(testoCampo(d, 0, "prov_nasc"), 2);
    r += testo(testoCampo(d, 0, "denom"), 70);
    r += testo(testoCampo(d, 0, "sede"), 40);
    r += testo(testoCampo(d, 0, "prov_sede"), 2);
    r += testo(testoCampo(d, 0, "sobb_cf"), 16);
    r += QString::number(campo(d, 0, "anno").toInt()).rightJustified(4, QLatin1Char('0'), true);
    r += blanks(8);  // progr_invio, num_invio
    r += testo(testoCampo(d, 0, "inter_cf"), 16);
    if (intermediario) {
        r += testo(testoCampo(d, 0, "inter_caf"), 5);
        const int impegno = campo(d, 0, "inter_imp").toInt();
        // Values other than 1 and 2, a missing one included, leave the position blank.
        r += impegno == 1 || impegno == 2 ? QString::number(impegno) : blanks(1);
        r += data(campo(d, 0, "inter_data"));
    } else {
        // The same 14 positions that the three fields of the other branch take, so both branches
        // end at the same column.
        r += blanks(5 + 1 + 8);
    }
    // The fields above fill 307 positions, so 1490 blanks follow and the closing "A" lands on
    // position 1798. A change of a field's width is absorbed here, but it moves the fields after
    // it.
    r += blanks(LUNGHEZZA_RECORD_ECF - 1 - r.size());
    r += QLatin1Char('A');
    return r;
}

struct Totali {
    int righe = 0;
    double imponib = 0, imposta = 0, nonimponib = 0, esente = 0;
};

// The detail records of one kind: the parties' elements in records of 70.
void dettagli(const Risultato &s, int kind, int anno, QStringList &record, Totali &totali)
{
    // Prefix and codes go together: 006001 holds the exempt amount for a customer but the
    // non-taxable amount for a supplier.
    const QString prefisso = kind == 1 ? QStringLiteral("CL") : QStringLiteral("FR");
    const QString codiceNonImponibile = kind == 1 ? QStringLiteral("005001") : QStringLiteral("006001");
    const QString codiceEsente = kind == 1 ? QStringLiteral("006001") : QStringLiteral("007001");
    QString corrente;
    int elementi = 0;
    const auto chiudi = [&] {
        record.append(QString::number(kind) + corrente + blanks(CODA_DETTAGLIO) + QLatin1Char('A'));
        corrente.clear();
        elementi = 0;
    };
    // The record is closed as soon as it holds 70 elements, even in the middle of a party, whose
    // remaining elements then open the next record.
    const auto elemento = [&](const QString &codice, const QString &valore) {
        corrente += prefisso + codice + valore;
        if (++elementi == ELEMENTI_PER_RECORD)
            chiudi();
    };
    // Counts the rows of this kind, not the cursor's positions, so it starts from 1 for customers
    // and again for suppliers.
    int progressivo = 0;
    for (int i = 0; i < s.righe(); ++i) {
        if (campo(s, i, "tiporecord").toInt() != kind)
            continue;
        ++progressivo;
        const QString codfisc = testoCampo(s, i, "codfisc").trimmed();
        const QString partiva = testoCampo(s, i, "partiva").trimmed();
        const double imponib = campo(s, i, "imponib").toDouble();
        const double imposta = campo(s, i, "imposta").toDouble();
        const double nonimponib = campo(s, i, "nonimponib").toDouble();
        const double esente = campo(s, i, "esente").toDouble();
        elemento(QStringLiteral("001001"), numero(progressivo, 16));
        // The year decides which identifier is written even when empty: the tax code from 2008,
        // the VAT number up to 2007. The other one is left out when empty.
        if (anno >= 2008 || !codfisc.isEmpty())
            elemento(QStringLiteral("002001"), testo(codfisc, 16));
        if (anno <= 2007 || !partiva.isEmpty())
            elemento(QStringLiteral("003001"), testo(partiva, 16));
        // An amount of zero gets no element. Since the cursor is already rounded, an amount that
        // was 0.40 is left out too.
        if (!zeroEsatto(imponib))
            elemento(QStringLiteral("004001"), numero(qRound64(imponib), 16));
        if (!zeroEsatto(imposta))
            elemento(QStringLiteral("004002"), numero(qRound64(imposta), 16));
        if (!zeroEsatto(nonimponib))
            elemento(codiceNonImponibile, numero(qRound64(nonimponib), 16));
        if (!zeroEsatto(esente))
            elemento(codiceEsente, numero(qRound64(esente), 16));
        ++totali.righe;
        totali.imponib += imponib;
        totali.imposta += imposta;
        totali.nonimponib += nonimponib;
        totali.esente += esente;
    }
    // Completes the last record: 3 elements leave 67 * 24 = 1608 blanks. When the elements ended
    // exactly on a full record the count is 0, and no empty record is added.
    if (elementi > 0) {
        corrente += blanks((ELEMENTI_PER_RECORD - elementi) * LUNGHEZZA_ELEMENTO);
        chiudi();
    }
}

QString riepilogo(const Totali &cli, const Totali &forn)
{
    QString r = QStringLiteral("3");
    r += numero(cli.righe, 8);
    r += numero(forn.righe, 8);
    r += numero(qRound64(cli.imponib), 20);
    r += numero(qRound64(cli.imposta), 20);
    r += numero(qRound64(cli.nonimponib), 20);
    r += numero(qRound64(cli.esente), 20);
    r += blanks(120);
    r += numero(qRound64(forn.imponib), 20);
    r += numero(qRound64(forn.imposta), 20);
    // The suppliers' block has this gap between tax and non-taxable amount, which the customers'
    // block lacks, so the two can't share one layout.
    r += blanks(20);
    r += numero(qRound64(forn.nonimponib), 20);
    r += numero(qRound64(forn.esente), 20);
    r += blanks(LUNGHEZZA_RECORD_ECF - 1 - r.size());
    r += QLatin1Char('A');
    return r;
}

} // namespace

QByteArray testoElencoClientiFornitori(const Risultato &dichiarante, Risultato &soggetti)
{
    const int anno = campo(dichiarante, 0, "anno").toInt();
    // The amounts rounded to whole units in the caller's cursor, before anything is written.
    if (!soggetti.modificabile())
        soggetti.impostaModificabile(true);
    // A missing amount column is skipped here and later reads as zero, so it produces no elements.
    for (const char *nome : IMPORTI) {
        const int c = soggetti.indiceColonna(QString::fromLatin1(nome));
        if (c < 0)
            continue;
        for (int i = 0; i < soggetti.righe(); ++i)
            soggetti.sostituisci(i, c, Arrotonda(soggetti.numero(i, c), VALUTA_LIRA));
    }
    QStringList record{testata(dichiarante, QLatin1Char('0'))};
    Totali clienti, fornitori;
    dettagli(soggetti, 1, anno, record, clienti);
    dettagli(soggetti, 2, anno, record, fornitori);
    record.append(riepilogo(clienti, fornitori));
    record.append(testata(dichiarante, QLatin1Char('9')));
    QByteArray file;
    file.reserve(qsizetype(record.size()) * (LUNGHEZZA_RECORD_ECF + 2));
    for (const QString &r : record) {
        // Latin-1 takes one byte for each character, which keeps the width in bytes equal to the
        // width in characters.
        file += r.toLatin1();
        file += "\r\n";
    }
    return file;
}

bool ElencoClientiFornitori(const QString &lcfile, const Risultato &dichiarante, Risultato &soggetti, QString *errore)
{
    const QByteArray contenuto = testoElencoClientiFornitori(dichiarante, soggetti);
    QSaveFile file(lcfile);
    QString motivo;
    // Each step runs only if the one before succeeded, and a short write counts as a failure. The
    // target file is replaced only by commit.
    if (!file.open(QIODevice::WriteOnly))
        motivo = motivoScrittura(lcfile, file.errorString());
    else if (file.write(contenuto) != contenuto.size())
        motivo = motivoScrittura(lcfile, file.errorString(), contenuto.size());
    else if (!file.commit())
        motivo = motivoScrittura(lcfile, file.errorString(), contenuto.size());
    // An empty reason is what stands for success here.
    if (motivo.isEmpty())
        return true;
    file.cancelWriting();
    if (errore)
        *errore = motivo;
    FaMyAlert(msg(QStringLiteral("msg_esportazionefallita")) + lcfile + QStringLiteral("\n") + motivo);
    return false;
}

} // namespace tavrin
