/*
 * Prepares a company whose chart, settings accounts and VAT codes are fixed constants, then writes
 * and reads journal entries on it. The constructor fills the tables first and loads the in-memory
 * arrays and `odatigen` from them afterwards; its last statement alone makes the object valid. An
 * entry is stored in one transaction with line ids chosen by the caller. The free functions turn
 * rows into text, so that the state before and after an action can be compared as string lists, or
 * move an allocator counter.
 */
#include "testsupport/libro/libroprova.h"
#include "frame/core/arrayazienda.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/transazione.h"
#include "library/core/archiviopartite.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tavrin::test {

namespace {

struct Voce {
    const char *id;
    const char *classe;
    const char *descr;
    bool cassabanca;
};

// Ids have six digits: one for the group, two for the account, three for the sub-account, the same
// cut that riga makes. Each parent stands before its children, and an account used in IMPOSTAZIONI
// must be listed here.
const Voce PIANO[] = {
    {"100000", "A", "ATTIVITA'", false},          {"101000", "A", "Cassa e banche", false},
    {"101001", "A", "Cassa", true},               {"101002", "A", "Banca c/c", true},
    {"102000", "A", "Crediti", false},            {"102001", "A", "Clienti", false},
    {"102003", "A", "IVA su acquisti", false},    {"102004", "A", "Clienti c/sospesi", false},
    {"103000", "A", "Anticipazioni", false},      {"103001", "A", "Spese anticipate", false},
    {"200000", "P", "PASSIVITA'", false},         {"201000", "P", "Debiti", false},
    {"201001", "P", "Fornitori", false},          {"201003", "P", "IVA su vendite", false},
    {"201005", "P", "Fornitori c/sospesi", false}, {"201006", "P", "IVA sospesa", false},
    {"300000", "C", "COSTI", false},              {"301000", "C", "Spese generali", false},
    {"301001", "C", "Cancelleria", false},        {"301002", "C", "Telefono", false},
    {"400000", "R", "RICAVI", false},             {"401000", "R", "Compensi professionali", false},
    {"401001", "R", "Onorari", false},
};

// Pairs of a `datigen` column and the account id written to it.
const char *const IMPOSTAZIONI[][2] = {
    {"ivaven", "201003"},   {"ivaacq", "102003"},  {"optconto1", "201006"}, {"clisosp", "102004"},
    {"fornsosp", "201005"}, {"antnimp", "103001"}, {"contocli", "102001"},  {"contoforn", "201001"},
};

} // namespace

LibroProva::LibroProva(int qualecont, int anno) : AmbienteAzienda(qualecont, anno), anno_(anno)
{
    // Each early return leaves pronto_ false, so valido() reports a company that was only partly
    // set up.
    if (!AmbienteAzienda::valido())
        return;
    for (const Voce &v : PIANO) {
        const QString id = QString::fromLatin1(v.id);
        if (!conto(id, QString::fromUtf8(v.descr), QString::fromLatin1(v.classe)))
            return;
        if (v.cassabanca && !esegui(QStringLiteral("UPDATE czelnor.pconti SET cassabanca = 1 WHERE id = ?"), {id}))
            return;
    }
    // A column name cannot be a bound parameter, so it is put into the text from the constant
    // table; the account id is bound.
    for (const auto &i : IMPOSTAZIONI)
        if (!esegui(QStringLiteral("UPDATE czelnor.datigen SET %1 = ?").arg(QString::fromLatin1(i[0])),
                    {QString::fromLatin1(i[1])}))
            return;
    const struct {
        const char *codice;
        double perc;
        double indetr;
    } codici[] = {{"22", 22, 0}, {"10", 10, 0}, {"50", 20, 50}, {"99", 20, 100}};
    int id = 1;
    for (const auto &c : codici)
        if (!esegui(QStringLiteral("INSERT INTO czelnor.fcodiva (id_codiva, codice, descr, perc, indetr) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {id++, QString::fromLatin1(c.codice), QStringLiteral("IVA %1").arg(c.perc), c.perc, c.indetr}))
            return;
    // The arrays from the company's codes whatever the kind, so that linked kinds see them too.
    const auto codiciIva = odbzelnor->eseguiquery2(QStringLiteral("SELECT * FROM czelnor.fcodiva ORDER BY id_codiva"));
    // The totals rows are derived from the chart, so this must come after the loop over PIANO.
    if (!codiciIva || !righeTotali(anno))
        return;
    costruisciarraycodiva(*codiciIva);
    // Read after the updates above, so that the settings in memory hold the accounts just
    // assigned.
    odatigen->caricadatigen();
    odatigen->puntaesercizio(anno);
    pronto_ = true;
}

bool LibroProva::righeTotali(int anno)
{
    // COALESCE makes an empty table count from 0.
    const QVariant primo = leggi(QStringLiteral("SELECT COALESCE(MAX(id_rec), 0) FROM czelnor.conteser"));
    // A new id is the old maximum plus the account's rank in the whole chart, not among the
    // missing ones: ids stay distinct but may leave gaps. With a maximum of 40 and only the third
    // and fifth accounts missing, the rows get 43 and 45, and the counter then moves to 46 so that
    // the allocator does not hand out a used id.
    return esegui(QStringLiteral("INSERT INTO czelnor.conteser (id_rec, id_anno, vocepianoc) "
                                 "SELECT ? + (SELECT count(*) FROM czelnor.pconti q WHERE q.id <= p.id), ?, p.id "
                                 "FROM czelnor.pconti p WHERE NOT EXISTS (SELECT 1 FROM czelnor.conteser c "
                                 "WHERE c.id_anno = ? AND c.vocepianoc = p.id)"),
                  {primo.toInt(), anno, anno}) &&
           esegui(QStringLiteral("UPDATE czelnor.ids SET nextid = (SELECT MAX(id_rec) + 1 FROM czelnor.conteser) "
                                 "WHERE tabella = 'conteser'"));
}

bool LibroProva::registra(const TestataPartita &t, const QList<RigaScritta> &righe, int &prossimaRiga)
{
    Partita p;
    p.testata = t;
    for (const RigaScritta &r : righe)
        p.righe << riga(QString::fromLatin1(r.conto), QString::fromLatin1(r.lato), r.importo, QString::fromLatin1(r.codiva));
    const bool ok = registra(p, prossimaRiga);
    // Advances even when the write failed. Starting from 1, three lines take 1, 2 and 3 and the
    // next entry starts at 11; an entry of more than ten lines would run into the ids of the next.
    prossimaRiga += 10;
    return ok;
}

bool LibroProva::registra(Partita p, int primaRiga)
{
    // Works on the by-value copy, so the caller's lines keep their ids.
    for (RigaPartita &r : p.righe)
        r.id_movi = primaRiga++;
    Transazione t(*odbzelnor);
    // The commit is reached only when the transaction opened and both header and lines were
    // written.
    return t.aperta() && scriviTestataERighe(t, p) && t.commit();
}

// Cuts the id by position, dropping leading zeros: "101002" gives group 1, account 1, sub-account
// 2, while contoalfa keeps the whole text.
RigaPartita LibroProva::riga(const QString &conto, const QString &dareavere, double importo, const QString &codiva,
                             const QString &codnatura)
{
    RigaPartita r;
    r.gruppo = conto.left(1).toInt();
    r.conto = conto.mid(1, 2).toInt();
    r.sotto = conto.mid(3, 3).toInt();
    r.contoalfa = conto;
    r.dareavere = dareavere;
    r.importo = importo;
    r.codiva = codiva;
    r.codnatura = codnatura;
    return r;
}

TestataPartita LibroProva::testata(int numreg, const QDate &data, int settore, int codspesa) const
{
    TestataPartita t;
    t.numreg = numreg;
    t.datareg = data;
    t.settore = settore;
    t.codspesa = codspesa;
    t.valuta = 2;
    t.valutaorig = 2;
    // Both flags are true only for CODSPESA_MOVIMENTO, the default; another codspesa gives an
    // entry that is neither.
    t.pagcontest = codspesa == CODSPESA_MOVIMENTO;
    t.saldato = t.pagcontest;
    return t;
}

double LibroProva::totale(const QString &conto, const QString &colonna, int anno)
{
    // `colonna` becomes part of the SQL text, so it must be a plain column name. Year 0 stands for
    // the year given to the constructor.
    return leggi(QStringLiteral("SELECT %1 FROM czelnor.conteser WHERE id_anno = ? AND vocepianoc = ?").arg(colonna),
                 {anno ? anno : anno_, conto})
        .toDouble();
}

QStringList righeLette(database_link &link, const QString &sql, const QVariantList &valori)
{
    QSqlQuery q(link.connessioneSql());
    q.prepare(sql);
    for (const QVariant &v : valori)
        q.addBindValue(v);
    // A failure gives a marker row instead of an empty list, which would look like a query without
    // rows.
    if (!q.exec())
        return {QStringLiteral("lettura fallita: ") + sql};
    QStringList lette;
    while (q.next()) {
        QStringList campi;
        // A null value becomes empty text, so it reads the same as an empty string.
        for (int i = 0; i < q.record().count(); ++i)
            campi << q.value(i).toString();
        lette << campi.join(QLatin1Char('|'));
    }
    return lette;
}

QStringList righeDellaPartita(database_link &link, int numreg)
{
    return righeLette(link, QStringLiteral("SELECT * FROM czelnor.partcapo WHERE numreg = ?"), {numreg}) +
           righeLette(link, QStringLiteral("SELECT * FROM czelnor.partmovi WHERE numreg_id = ? ORDER BY id_movi"), {numreg});
}

QStringList righeDelGiornale(database_link &link)
{
    QStringList tutte;
    // Each table is sorted by its key because SQL promises no order otherwise, and two readings of
    // unchanged data must give equal lists.
    for (const char *t : {"partcapo ORDER BY numreg", "partmovi ORDER BY id_movi", "conteser ORDER BY id_rec",
                          "eserc ORDER BY id_anno", "scadenze ORDER BY scad_id"})
        tutte << righeLette(link, QStringLiteral("SELECT * FROM czelnor.") + QString::fromLatin1(t));
    return tutte;
}

bool contatoreIndietro(database_link &link, const QString &contatore, ContatoreIndietro &c)
{
    // Gives 0 for anything but a single numeric row: min() on an empty table returns one null row,
    // and the failure marker of righeLette does not convert to a number either.
    const auto primo = [&](const QString &sql, const QVariantList &valori) {
        const QStringList r = righeLette(link, sql, valori);
        return r.size() == 1 ? r.first().toInt() : 0;
    };
    c.vittima = primo(QStringLiteral("SELECT min(numreg) FROM czelnor.partcapo"), {});
    c.chiave = contatore == QLatin1String("partcapo")
                   ? c.vittima
                   : primo(QStringLiteral("SELECT min(id_movi) FROM czelnor.partmovi WHERE numreg_id = ?"), {c.vittima});
    c.successivo = primo(QStringLiteral("SELECT nextid FROM czelnor.ids WHERE tabella = ?"), {contatore});
    // With a first entry 7 whose lines start at id 31 and a "partmovi" counter at 40, chiave is
    // 31, successivo 40, and the counter goes back to 31, a key already taken. A counter not above
    // the key is refused, as it would not be moving back. The fields of `c` are filled even when
    // the result is false.
    return c.vittima > 0 && c.chiave > 0 && c.successivo > c.chiave && impostaContatore(link, contatore, c.chiave);
}

bool impostaContatore(database_link &link, const QString &contatore, int valore)
{
    return link.eseguicomando(QStringLiteral("UPDATE czelnor.ids SET nextid = ? WHERE tabella = ?"), {valore, contatore});
}

QString testoRighe(const QList<RigaPartita> &righe)
{
    QStringList t;
    // trimmed() drops the trailing space left by a line without a VAT code.
    for (const RigaPartita &r : righe)
        t << QStringLiteral("%1 %2 %3 %4").arg(r.idConto(), r.dareavere, QString::number(r.importo, 'f', 3), r.codiva).trimmed();
    return t.join(QStringLiteral(" | "));
}

} // namespace tavrin::test
