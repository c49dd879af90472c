/*
 * Turns the rows of a list and the header values of the set-up table into fixed-width ASCII
 * records, then puts them in a file. recordTelematici writes the header, picks a layout for each
 * row by its `cod_rec` and adds the trailer. A small builder appends the fields in order, so a
 * field's position is the sum of the widths before it. The builder holds back a refused value's
 * message until the record is closed. Nothing touches the disk before scriviFileTelematico, which
 * checks the finished records again without relying on how they were built.
 */
#include "fiscal/core/filetelematico.h"
#include "frame/core/discopieno.h"
#include "frame/core/database_link.h"
#include "frame/core/errori.h"
#include "frame/core/risultato.h"
#include "library/core/importi.h"

#include <QSaveFile>

#include <cmath>

namespace tavrin {

namespace {

// With the three closing bytes this makes LUNGHEZZA_RECORD: 1797 + 3 = 1800. The two constants
// must change together.
constexpr int CAMPI = 1797;  // the fields, then "A" and CR LF

// One character brought to printable ASCII, appended to `out`.
void aggiungiCarattere(QChar c, QString &out)
{
    const char16_t u = c.unicode();
    // Tested before the control characters: a tab or a line break would be dropped there, and the
    // words on its two sides would run together.
    if (u == u'\t' || u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f' || u == 0x2028 || u == 0x2029 || u == 0x85) {
        out += QLatin1Char(' ');
        return;
    }
    // Control and format characters go; a character outside the basic plane is one blank.
    if (u < 0x20 || (u >= 0x7f && u < 0xa0) || c.category() == QChar::Other_Format || c.isLowSurrogate())
        return;
    if (u < 0x7f) {
        out += c;
        return;
    }
    if (u == 0x2018 || u == 0x2019 || u == 0x00b4 || u == 0x2032) {
        out += QLatin1Char('\'');
        return;
    }
    if (u == 0x00df) {
        out += QLatin1String("ss");
        return;
    }
    if (u == 0x00a0) {
        out += QLatin1Char(' ');
        return;
    }
    // A letter with a mark: its base letter; a vowel with a grave or an acute accent as the
    // letter followed by an apostrophe.
    const QString scomposto = QString(c).normalized(QString::NormalizationForm_D);
    // Decomposed, "è" is "e" and 0x0300 and gives "e'", while "ñ" is "n" and 0x0303 and gives "n"
    // alone. One character can thus become two, so a field's width can be applied only after the
    // conversion.
    if (scomposto.size() >= 2 && scomposto.at(0).unicode() < 0x7f && scomposto.at(0).isLetter()) {
        const QChar base = scomposto.at(0);
        const char16_t segno = scomposto.at(1).unicode();
        out += base;
        if ((segno == 0x0300 || segno == 0x0301) && QStringLiteral("AEIOUaeiou").contains(base))
            out += QLatin1Char('\'');
        return;
    }
    // What has no ASCII base letter ends here, such as the euro sign. So does the first half of a
    // surrogate pair, whose second half was dropped above: that is how the pair leaves one blank.
    out += QLatin1Char(' ');
}

QByteArray blank(int n) { return QByteArray(n, ' '); }

// A record's fields, as a builder checks them.
class Record {
public:
    // The type is the first byte, so `b_` is never empty and chiudi can name the record by
    // `b_.at(0)`.
    explicit Record(char tipo) { b_.append(tipo); }
    Record &testo(const QString &v, int n, bool maiuscolo = false)
    {
        b_ += campoTesto(v, n, maiuscolo);
        return *this;
    }
    Record &fisso(const char *v)
    {
        b_ += v;
        return *this;
    }
    Record &vuoto(int n)
    {
        b_ += blank(n);
        return *this;
    }
    Record &importo(double v, const char *nome)
    {
        QByteArray c;
        // A refused value leaves blanks of the full width, so the fields after it keep their
        // positions; the message then makes chiudi fail. A later refusal replaces the message, so
        // the last one is reported.
        if (!campoImporto(v, c)) {
            errore_ = QStringLiteral("importo %1 non rappresentabile in 9 cifre (%2)").arg(v, 0, 'f', 2).arg(QLatin1String(nome));
            c = blank(9);
        }
        b_ += c;
        return *this;
    }
    Record &numero(const QString &v, int n, int campo)
    {
        QByteArray c;
        // `campo` serves the message only: recordTesta passes the index in the header data, so a
        // bad t[23] is reported as field 23.
        if (!campoNumero(v, n, c)) {
            errore_ = QStringLiteral("il campo %1 deve contenere solo cifre, al massimo %2").arg(campo).arg(n);
            c = blank(n);
        }
        b_ += c;
        return *this;
    }
    // Counted from 1, the position that the next field will take.
    int posizione() const { return int(b_.size()) + 1; }
    // The finished record; false when a field was refused or the fields overflow.
    bool chiudi(QByteArray &out, QString &errore)
    {
        if (!errore_.isEmpty()) {
            errore = errore_;
            return false;
        }
        if (b_.size() > CAMPI) {
            errore = QStringLiteral("record \"%1\" più lungo di %2 caratteri").arg(QLatin1Char(b_.at(0))).arg(CAMPI);
            return false;
        }
        // A header whose fields take 299 bytes gets 1498 blanks here. `out` is assigned on success
        // only.
        out = b_ + blank(CAMPI - int(b_.size())) + "A\r\n";
        return true;
    }

private:
    QByteArray b_;
    QString errore_;
};

} // namespace

// The width counts the characters written, not those of `valore`: upper-cased, "Forlì" needs 6
// bytes for "FORLI'", and in a field of 5 it loses the apostrophe.
QByteArray campoTesto(const QString &valore, int larghezza, bool maiuscolo)
{
    QString t;
    t.reserve(valore.size());
    for (const QChar c : valore)
        aggiungiCarattere(c, t);
    if (maiuscolo)
        t = t.toUpper();
    // By now `t` is pure ASCII, so each character is one byte and the cut cannot split or change
    // one.
    QByteArray b = t.toLatin1().left(larghezza);
    if (b.size() < larghezza)
        b += blank(larghezza - int(b.size()));
    return b;
}

// On false `campo` is left untouched; the caller must fill the field itself, as Record::numero
// does with blanks.
bool campoNumero(const QString &valore, int larghezza, QByteArray &campo)
{
    const QString t = valore.trimmed();
    if (t.isEmpty()) {
        campo = blank(larghezza);
        return true;
    }
    if (t.size() > larghezza)
        return false;
    // Compared with the ASCII digits because QChar::isDigit also accepts the digits of other
    // scripts. A sign or a decimal point is refused too.
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    // "123" in a field of 6 becomes "000123".
    campo = QByteArray(larghezza - int(t.size()), '0') + t.toLatin1();
    return true;
}

bool campoImporto(double importo, QByteArray &campo)
{
    // From 999999999.5 upwards the rounding would give ten digits. A NaN compares false with the
    // bound and would get through, hence the separate test.
    if (!std::isfinite(importo) || std::fabs(importo) >= 999999999.5)
        return false;
    // The sign is lost: -1234.56 and 1234.56 both become "000001235".
    campo = adattanuminchar(std::fabs(importo), 9).toLatin1();
    return true;
}

std::optional<IntestazioneTelematico> leggiIntestazioneTelematico(database_link &link, QString &errore)
{
    QStringList campi;
    // The columns are asked for in the order in which they are read back, t4 as column 0 and t25
    // as column 21; this loop and the one below must keep the same bounds.
    for (int i = 4; i <= 25; ++i)
        campi << QStringLiteral("t%1").arg(i);
    const auto r = link.eseguiquery2(
        QStringLiteral("SELECT %1 FROM %2.speclifo ORDER BY dataagg").arg(campi.join(QStringLiteral(", ")), link.schema()));
    if (!r) {
        errore = QStringLiteral("Lettura dei dati di testata (speclifo) non riuscita: ") + descrizioneErrore(ultimoErrore());
        return std::nullopt;
    }
    IntestazioneTelematico t;
    // With several rows, the first by `dataagg` is used and the others are ignored.
    if (r->righe() > 0)
        for (int i = 4; i <= 25; ++i)
            t[size_t(i)] = r->testo(0, i - 4);
    return t;
}

// Header and trailer are built by the same lines, so with the same `t` they differ in their first
// byte only.
bool recordTesta(const IntestazioneTelematico &t, char tipo, QByteArray &record, QString &errore)
{
    Record r(tipo);
    r.fisso("ART21").fisso("47");
    r.testo(t[4], 1).numero(t[5], 17, 5).numero(t[6], 6, 6).testo(t[7], 16).testo(t[8], 11);
    r.testo(t[9], 60, true).testo(t[10], 40, true).testo(t[11], 2, true).testo(t[12], 24, true);
    r.testo(t[13], 20, true).testo(t[14], 1, true).testo(t[15], 8).testo(t[16], 40, true).testo(t[17], 2, true);
    r.testo(t[18], 4).testo(t[19], 1).numero(t[20], 4, 20).numero(t[21], 4, 21).testo(t[22], 16);
    r.numero(t[23], 5, 23).testo(t[24], 1).testo(t[25], 8);
    // The type, 7 fixed characters and 291 bytes of header data make 299, so the next position is
    // 300. This checks the widths above, not the data, since a refused number has left its blanks;
    // a changed width must be matched here.
    if (r.posizione() != 300) {
        errore = QStringLiteral("record di testa: campi fuori posizione");
        return false;
    }
    if (!r.chiudi(record, errore)) {
        errore = QStringLiteral("Dati di testata: ") + errore;
        return false;
    }
    return true;
}

bool recordTelematici(const Risultato &elenco, const IntestazioneTelematico &t, QList<QByteArray> &record,
                      QString &errore)
{
    // On failure the list keeps the records built so far, so the caller may use it only after a
    // true.
    record.clear();
    QByteArray testa;
    if (!recordTesta(t, '0', testa, errore))
        return false;
    record << testa;
    const auto col = [&](const char *nome) {
        // Columns are looked up by name, once before the loop, so their order in the query is
        // free. A missing one is caught by the assertion in debug builds only.
        const int c = elenco.indiceColonna(QString::fromLatin1(nome));
        Q_ASSERT(c >= 0);
        return c;
    };
    const int cRec = col("cod_rec"), cCf = col("cod_fiscale"), cPiva = col("partita_iva"), cCognome = col("cognome"),
              cNome = col("nomepr"), cDenom = col("denominazione"), cDataNasc = col("data_nascita"),
              cLuogo = col("luogo_nascita"), cProvNasc = col("prov_nasc"), cIndir = col("indirizzo"),
              cCivico = col("nr_civico"), cCitta = col("citta"), cNazione = col("nazione"),
              cNumDoc = col("num_doc"), cRegistrato = col("registrato_il"), cMpag = col("m_pag"),
              cOperaz = col("tipo_operaz"), cCredDeb = col("cred_deb"), cRettif = col("datadoc_rettif"),
              cFatturato = col("fatturato"), cImponibile = col("imponibile"), cIva = col("iva");
    for (int i = 0; i < elenco.righe(); ++i) {
        const QString rec = elenco.testo(i, cRec).trimmed();
        const QString cf = elenco.testo(i, cCf).trimmed(), piva = elenco.testo(i, cPiva).trimmed();
        // `nome` is the denomination, while a person's first name is in `cNome`. In the records of
        // type 3 an empty `nome` moves the state from the seat to the domicile.
        const QString nome = elenco.testo(i, cDenom).trimmed();
        const QString nazione3 = elenco.testo(i, cNazione).trimmed().left(3);
        const double fatturato = elenco.numero(i, cFatturato), imponibile = elenco.numero(i, cImponibile),
                     iva = elenco.numero(i, cIva);
        // The street without its trailing blanks followed by the house number.
        QString indirizzo = elenco.testo(i, cIndir);
        while (indirizzo.endsWith(QLatin1Char(' ')))
            indirizzo.chop(1);
        indirizzo += elenco.testo(i, cCivico).trimmed();
        // The 263 bytes that types 3 and 5 have in common, right after the type; a changed width
        // here shifts the rest of both records.
        auto estero = [&](Record &r, bool statoSede) {
            r.testo(elenco.testo(i, cCognome), 24, true).testo(elenco.testo(i, cNome), 20, true);
            r.testo(elenco.testo(i, cDataNasc), 8).testo(elenco.testo(i, cLuogo), 40, true);
            r.testo(elenco.testo(i, cProvNasc), 2, true);
            r.testo(nome.isEmpty() ? nazione3 : QString(), 3, true);   // state of domicile
            r.testo(nome, 60, true).testo(elenco.testo(i, cCitta), 40, true);
            r.testo(statoSede ? nazione3 : QString(), 3, true);          // state of the seat
            r.testo(indirizzo, 40, true);
            r.testo(elenco.testo(i, cRegistrato), 8).testo(elenco.testo(i, cNumDoc), 15, true);
        };
        std::optional<Record> r;
        if (rec == QLatin1String("T1-") && !cf.isEmpty()) {
            r.emplace('1');
            r->testo(cf, 16).testo(elenco.testo(i, cRegistrato), 8).testo(elenco.testo(i, cMpag), 1);
            r->importo(fatturato, "fatturato");
        } else if (rec == QLatin1String("T2-") && !piva.isEmpty()) {
            r.emplace('2');
            r->testo(piva, 11).testo(elenco.testo(i, cRegistrato), 8).testo(elenco.testo(i, cNumDoc), 15, true);
            // The taxable amount is the total less the VAT: 1220 and 220 give 1000, and so do
            // -1220 and -220. Types 4 and 5 take it from its own column instead.
            r->testo(elenco.testo(i, cMpag), 1).importo(std::fabs(fatturato - iva), "imponibile").importo(iva, "iva");
            r->testo(elenco.testo(i, cOperaz), 1);
        } else if (rec == QLatin1String("T3-")) {
            r.emplace('3');
            estero(*r, !nome.isEmpty());
            r->testo(elenco.testo(i, cMpag), 1).importo(std::fabs(fatturato - iva), "imponibile").importo(iva, "iva");
            r->testo(elenco.testo(i, cOperaz), 1);
        } else if (rec == QLatin1String("T4-")) {
            r.emplace('4');
            // The tax code is written only when there is no VAT number; the unused field is still
            // added as blanks, to hold its place.
            r->testo(piva, 11).testo(piva.isEmpty() ? cf : QString(), 16);
            r->testo(elenco.testo(i, cRegistrato), 8).testo(elenco.testo(i, cNumDoc), 15, true);
            r->importo(imponibile, "imponibile").importo(iva, "iva").testo(elenco.testo(i, cRettif), 8).vuoto(15);
            r->testo(elenco.testo(i, cCredDeb), 1).testo(elenco.testo(i, cCredDeb), 1);
        } else if (rec == QLatin1String("T5-")) {
            r.emplace('5');
            estero(*r, true);
            r->importo(imponibile, "imponibile").importo(iva, "iva").testo(elenco.testo(i, cRettif), 8).vuoto(15);
            r->testo(elenco.testo(i, cCredDeb), 1).testo(elenco.testo(i, cCredDeb), 1);
        }
        // A row of another code, a T1- without tax code or a T2- without VAT number has no record,
        // and is passed over without an error.
        if (!r)
            continue;
        QByteArray b;
        // The builder's message names only the field, so the document's number and date are put
        // before it.
        if (!r->chiudi(b, errore)) {
            errore = QStringLiteral("Documento n. %1 del %2: %3")
                         .arg(elenco.testo(i, cNumDoc).trimmed(), elenco.testo(i, cRegistrato), errore);
            return false;
        }
        record << b;
    }
    QByteArray coda;
    if (!recordTesta(t, '9', coda, errore))
        return false;
    record << coda;
    return true;
}

bool scriviFileTelematico(const QString &file, const QList<QByteArray> &record, const std::function<bool()> &conferma,
                          QString &errore, bool *annullato)
{
    // Cleared before the checks, so that an early refusal is not taken for the user's no.
    if (annullato)
        *annullato = false;
    for (qsizetype n = 0; n < record.size(); ++n) {
        const QByteArray &r = record[n];
        bool buono = r.size() == LUNGHEZZA_RECORD && r.endsWith("A\r\n");
        // The loop runs only when the size is right, so `r.at(i)` stays in range. A byte over 0x7f
        // fails either way: it is negative where char is signed, too high where it is not.
        for (int i = 0; buono && i < CAMPI; ++i)
            buono = r.at(i) >= 0x20 && r.at(i) < 0x7f;
        if (!buono) {
            errore = QStringLiteral("Il record n. %1 non ha il formato previsto: il file non è stato scritto.").arg(n + 1);
            return false;
        }
    }
    // The size of the whole file, which goes into the search for the reason of a failed write.
    qint64 dimensione = 0;
    for (const QByteArray &r : record)
        dimensione += r.size();
    // Leaving the function without commit discards the temporary file.
    QSaveFile f(file);
    // A full disk is named as such, whatever the system's text says.
    const auto nonScritto = [&] {
        errore = QStringLiteral("Scrittura del file %1 non riuscita: %2")
                     .arg(file, motivoScrittura(file, f.errorString(), dimensione));
    };
    if (!f.open(QIODevice::WriteOnly)) {
        errore = QStringLiteral("Impossibile creare il file %1: %2").arg(file, motivoScrittura(file, f.errorString()));
        return false;
    }
    for (const QByteArray &r : record)
        if (f.write(r) != r.size()) {
            // The message is made first because cancelWriting puts its own text in
            // `errorString()`.
            nonScritto();
            f.cancelWriting();
            return false;
        }
    // Brings out the errors of bytes still in the buffer before the user is asked, not after a
    // yes.
    if (!f.flush()) {
        nonScritto();
        f.cancelWriting();
        return false;
    }
    // Without a `conferma` the file is written unasked. A no leaves `errore` as it was.
    if (conferma && !conferma()) {
        f.cancelWriting();
        if (annullato)
            *annullato = true;
        return false;
    }
    if (!f.commit()) {
        nonScritto();
        return false;
    }
    return true;
}

} // namespace tavrin
