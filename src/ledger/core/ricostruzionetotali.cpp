#include "ledger/core/ricostruzionetotali.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/defschema.h"
#include "frame/core/errori.h"
#include "frame/core/globali.h"
#include "frame/core/messaggi.h"
#include "frame/core/numeri.h"
#include "frame/core/sc_ids.h"
#include "frame/core/transazione.h"
#include "ledger/core/esercizio.h"
#include "library/core/conti.h"
#include "library/core/importi.h"
#include "library/core/partita.h"
#include "library/core/tipocontabilita.h"

#include <QHash>

namespace tavrin {

namespace {

const char *const COLONNE[] = {"totcassa", "totcompe", "darecassa", "darecompe", "averecassa", "averecompe"};

QVariantList valori(const ImportiConteser &i, const std::vector<int> &d)
{
    return {arrotondaDecimali(i.totcassa, d[0]),   arrotondaDecimali(i.totcompe, d[1]),
            arrotondaDecimali(i.darecassa, d[2]),  arrotondaDecimali(i.darecompe, d[3]),
            arrotondaDecimali(i.averecassa, d[4]), arrotondaDecimali(i.averecompe, d[5])};
}

bool nonZero(const ImportiConteser &r)
{
    return !zeroEsatto(r.totcassa) || !zeroEsatto(r.totcompe) || !zeroEsatto(r.darecassa) ||
           !zeroEsatto(r.darecompe) || !zeroEsatto(r.averecassa) || !zeroEsatto(r.averecompe);
}

// A chart row as the rebuild reads it.
struct VoceRicostruzione {
    QString classe;
    bool gestcassa = false;
};

// One grouped sum of lines: the account, the side and the entry fields the rule depends on.
struct GruppoRighe {
    QString conto;
    QString dareavere;
    bool tipo = false;
    int codspesa = 0;
    bool pagcontest = false;
    bool direttific = false;
    int diapertura = 0;
    CodicePartita codpartita;
    bool documentoNellAnno = false;  // the document date lies in the current year
    double importo = 0;
};

bool uguale(const QString &conto, const QString &impostazione)
{
    return !impostazione.isEmpty() && conto == impostazione;
}

bool conSottoprodotti(const RichiestaRicostruzione &r)
{
    return r.membro == MembroRicostruzione::Anno || r.membro == MembroRicostruzione::PeriodoSospesi;
}

// The condition on the entries that a member's run reads. A member without
// by-products also leaves out here the closing entries that it would not post (they change
// nothing else), so that fewer lines are grouped.
QString condizioneEntrate(const RichiestaRicostruzione &r)
{
    QString c;
    const QString sette = QStringLiteral(" AND substr(c.codpartita, 1, 7) <> '%1'");
    const bool tutti = r.membro == MembroRicostruzione::TuttiConti;
    const bool chiusuraEsclusa = !tutti && r.chiuso && !r.regchiusura;
    if (r.cassa()) {
        c += QStringLiteral(" AND (c.codspesa > 1 OR (c.codspesa = 1 AND c.datasaldo <> ''))");
        if (tutti || chiusuraEsclusa)
            c += sette.arg(MARCA_CHIUSURA_COMPETENZA);
    } else {
        c += sette.arg(MARCA_APERTURA_CASSA);
        if (tutti || chiusuraEsclusa)
            c += sette.arg(MARCA_CHIUSURA_CASSA);
    }
    if (!conSottoprodotti(r)) {
        if (tutti || !r.regchiusura)
            c += QStringLiteral(" AND substr(c.codpartita, 1, 4) <> 'CHIU'");
        else
            c += sette.arg(r.cassa() ? MARCA_CHIUSURA_COMPETENZA : MARCA_CHIUSURA_CASSA);
    }
    return c;
}

// The line's side and the entry fields that the rules read as flags, packed with the expense
// code and the entry code's year-end mark into one group key: a sort on fewer keys is much
// cheaper. The expense code is kept whole in the high part (NULL read as 0, as the rules read
// it), above the mark (MARCHE's position); each flag is one bit, set when the field is not 0.
constexpr int BIT_TIPO = 1, BIT_PAGCONTEST = 2, BIT_DIRETTIFIC = 4, BIT_DOCUMENTO = 8, BIT_DARE = 16, BITS_FLAG = 5,
              BITS_MARCA = 3;

// The year-end marks an entry code may begin with (after its leading blanks), as the rules read
// them; the first, none.
const QString MARCHE[] = {QString(), MARCA_APERTURA_COMPETENZA, MARCA_APERTURA_CASSA, MARCA_CHIUSURA_COMPETENZA,
                          MARCA_CHIUSURA_CASSA, QStringLiteral("CHIU")};

QString bitFlag(const QString &condizione, int bit)
{
    return QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(condizione).arg(bit);
}

// The position in MARCHE of the mark the entry code begins with: the seven-letter marks first,
// then a closing code of another kind.
QString marca()
{
    QString c = QStringLiteral("CASE WHEN c.codpartita = '' THEN 0");
    for (int i = 1; i < int(std::size(MARCHE)); ++i)
        c += QStringLiteral(" WHEN substr(LTRIM(c.codpartita), 1, %1) = '%2' THEN %3")
                 .arg(MARCHE[i].size())
                 .arg(MARCHE[i])
                 .arg(i);
    return c + QStringLiteral(" ELSE 0 END");
}

// The grouped sums of the lines of the run's entries, each line's amount rounded to the
// currency first, in one pass over the lines. Grouped on the account, the side and only the
// entry fields the member's rules read (the others come back as 0). The entry code counts only
// through the year-end mark it may begin with, so a code that holds none of them is grouped as
// an empty one.
std::optional<QList<GruppoRighe>> leggiGruppi(database_link &link, const RichiestaRicostruzione &r)
{
    // Arrotonda's decimals; the stored amounts carry two, so only fewer need a rounding here.
    const int decimali = r.valuta == VALUTA_LIRA ? 0 : r.valuta;
    const QString importo = decimali < 2 ? QStringLiteral("CAST(round(CAST(m.importo AS NUMERIC), %1) AS DOUBLE "
                                                          "PRECISION)")
                                               .arg(decimali)
                                         : QStringLiteral("m.importo");
    QVariantList parametri;
    QStringList flag{bitFlag(QStringLiteral("c.tipo <> 0"), BIT_TIPO),
                     bitFlag(QStringLiteral("c.pagcontest <> 0"), BIT_PAGCONTEST)};
    // The transit rule of ctrlindiciconti2 reads the adjusting flag; suspended items the
    // document date.
    if (r.membro == MembroRicostruzione::Anno)
        flag << bitFlag(QStringLiteral("c.direttific <> 0"), BIT_DIRETTIFIC);
    if (r.sospesi) {
        flag << bitFlag(QStringLiteral("c.datadocum >= ? AND c.datadocum <= ?"), BIT_DOCUMENTO);
        parametri << r.inizioCorrente << r.fineCorrente;
    }
    parametri << r.da << r.a;
    // The entry's part of the key, worked out once for each entry in a derived table of the
    // entries (SQLite is kept from folding it into the join, which would work it out again for
    // every line); the side added for each line.
    const QString chiaveEntrata = QStringLiteral("(COALESCE(c.codspesa, 0) * %1 + %2) * %3 + %4")
                                      .arg(1 << BITS_MARCA)
                                      .arg(marca())
                                      .arg(1 << BITS_FLAG)
                                      .arg(flag.join(QStringLiteral(" + ")));
    const QString s = link.schema();
    const QString entrate =
        QStringLiteral("SELECT c.numreg AS numreg, %1 AS chiave, c.diapertura AS diapertura FROM %2.partcapo c WHERE "
                       "c.datareg >= ? AND c.datareg <= ?%3%4")
            .arg(chiaveEntrata, s, condizioneEntrate(r),
                 link.motore() == Motore::SQLite ? QStringLiteral(" LIMIT -1") : QString());
    // Named in a derived table, so that both engines group on the same expressions.
    const auto righe = link.eseguiquery2(
        QStringLiteral("SELECT x.k0, x.k1, x.k2, SUM(x.importo) FROM (SELECT m.contoalfa AS k0, e.chiave + %1 AS k1, "
                       "e.diapertura AS k2, %2 AS importo FROM (%3) e JOIN %4.partmovi m ON m.numreg_id = e.numreg) x "
                       "GROUP BY x.k0, x.k1, x.k2")
            .arg(bitFlag(QStringLiteral("TRIM(m.dareavere) = 'D'"), BIT_DARE), importo, entrate, s),
        parametri);
    if (!righe)
        return std::nullopt;
    QList<GruppoRighe> gruppi;
    gruppi.reserve(righe->righe());
    const Risultato &l = *righe;
    for (int i = 0; i < l.righe(); ++i) {
        GruppoRighe g;
        g.conto = l.testo(i, 0).trimmed();
        const qint64 chiave = l.intero(i, 1);
        g.codspesa = int(chiave >> (BITS_FLAG + BITS_MARCA));
        const qint64 m = (chiave >> BITS_FLAG) & ((1 << BITS_MARCA) - 1);
        g.codpartita = CodicePartita(m < qint64(std::size(MARCHE)) ? MARCHE[m] : QString());
        g.dareavere = (chiave & BIT_DARE) != 0 ? QStringLiteral("D") : QStringLiteral("A");
        g.tipo = (chiave & BIT_TIPO) != 0;
        g.pagcontest = (chiave & BIT_PAGCONTEST) != 0;
        g.direttific = (chiave & BIT_DIRETTIFIC) != 0;
        g.documentoNellAnno = (chiave & BIT_DOCUMENTO) != 0;
        g.diapertura = l.valore(i, 2).toInt();
        g.importo = l.numero(i, 3);
        gruppi << g;
    }
    return gruppi;
}

std::optional<QHash<QString, VoceRicostruzione>> leggiVociRicostruzione(database_link &link)
{
    const auto r = link.eseguiquery2(QStringLiteral("SELECT id, classe, gestcassa FROM %1.pconti").arg(link.schema()));
    if (!r)
        return std::nullopt;
    QHash<QString, VoceRicostruzione> piano;
    piano.reserve(r->righe());
    for (int i = 0; i < r->righe(); ++i)
        piano.insert(r->testo(i, 0).trimmed(), {r->testo(i, 1).trimmed(), r->valore(i, 2).toInt() != 0});
    return piano;
}

bool trattaComeTransito(const RichiestaRicostruzione &r, const GruppoRighe &g)
{
    if (!uguale(g.conto, r.conti->fornsosp) && !uguale(g.conto, r.conti->clisosp))
        return false;
    const bool pagamentoDellAnno = r.sospesi && g.tipo && g.documentoNellAnno;
    switch (r.membro) {
    case MembroRicostruzione::Anno:
        return r.chiuso || g.direttific || pagamentoDellAnno;
    case MembroRicostruzione::PeriodoSospesi:
        return pagamentoDellAnno;
    default:
        return false;
    }
}

// Opening and closing entries left out of the posting.
bool fineAnnoEsclusa(const RichiestaRicostruzione &r, const CodicePartita &codice)
{
    const bool chiusura = codice.testo().startsWith(QLatin1String("CHIU"));
    if (r.membro == MembroRicostruzione::TuttiConti || !r.regchiusura)
        return chiusura || (!r.cassa() && codice.aperturaCassa());
    if (r.cassa())
        return codice.chiusuraCompetenza();
    return codice.aperturaCassa() || codice.chiusuraCassa();
}

void contatoriRitenute(const RichiestaRicostruzione &r, const GruppoRighe &g, SottoprodottiRicostruzione &s)
{
    if (g.codspesa <= CODSPESA_MOVIMENTO)
        return;
    if (!g.pagcontest && (uguale(g.conto, r.conti->riteffett) || uguale(g.conto, r.conti->ritsubita))) {
        double segno = 0;
        if ((g.codspesa == CODSPESA_FATTURA && !g.tipo) || (g.codspesa == CODSPESA_NOTA && g.tipo))
            segno = 1;
        else if ((g.codspesa == CODSPESA_FATTURA && g.tipo) || (g.codspesa == CODSPESA_NOTA && !g.tipo))
            segno = -1;
        if (uguale(g.conto, r.conti->riteffett))
            s.riteffett += segno * g.importo;
        if (uguale(g.conto, r.conti->ritsubita))
            s.ritsubite += segno * g.importo;
    }
    if (uguale(g.conto, r.conti->cnap) && !g.tipo) {
        if (g.codspesa == CODSPESA_FATTURA)
            s.cnap += g.importo;
        else if (g.codspesa == CODSPESA_NOTA)
            s.cnap -= g.importo;
    }
}

// The decimals of each amount column as the schema defines them.
std::optional<std::vector<int>> decimaliColonne(const QString &schema)
{
    std::vector<int> d;
    for (const char *c : COLONNE) {
        const DefCampo *campo = RegistroSchema::istanza().campo(QStringLiteral("conteser"), QString::fromLatin1(c), schema);
        if (!campo || campo->tipo != TipoCampo::Doppio) {
            impostaErrore(ERR_SERVER, QStringLiteral("Colonna non definita: conteser.") + QString::fromLatin1(c));
            return std::nullopt;
        }
        d.push_back(campo->decimali);
    }
    return d;
}

// A row of zero amounts for every chart row that has none in the year, with ids from the
// allocator; the number of rows made, nothing on failure.
std::optional<int> creaRigheMancanti(database_link &link, int anno)
{
    const QString s = link.schema();
    const QString mancanti = QStringLiteral("FROM %1.pconti p WHERE NOT EXISTS (SELECT 1 FROM %1.conteser t "
                                            "WHERE t.id_anno = ? AND t.vocepianoc = p.id)")
                                 .arg(s);
    const auto conta = link.eseguiquery2(QStringLiteral("SELECT count(*) ") + mancanti, {anno});
    if (!conta || conta->righe() == 0)
        return std::nullopt;
    const int quante = int(conta->intero(0, 0));
    if (quante == 0)
        return 0;
    const int primo = ocursorid ? ocursorid->nuovoid(QStringLiteral("conteser"), quante) : 0;
    if (primo <= 0)
        return std::nullopt;
    const bool fatto = link.eseguicomando(QStringLiteral("INSERT INTO %1.conteser (id_rec, id_anno, vocepianoc) "
                                             "SELECT ? + ROW_NUMBER() OVER (ORDER BY p.id) - 1, ?, p.id ")
                                      .arg(s) +
                                  mancanti,
                              {primo, anno, anno});
    return fatto ? std::optional<int>(quante) : std::nullopt;
}

bool scriviTotali(database_link &link, int anno, const QSet<QString> &righe, const VariazioniTotali &importi)
{
    const QString s = link.schema();
    const auto decimali = decimaliColonne(s);
    if (!decimali)
        return false;
    QStringList azzera, assegna;
    for (const char *c : COLONNE) {
        azzera << QString::fromLatin1(c) + QStringLiteral(" = 0");
        assegna << QString::fromLatin1(c) + QStringLiteral(" = ?");
    }
    if (!link.eseguicomando(QStringLiteral("UPDATE %1.conteser SET %2 WHERE id_anno = ?")
                                .arg(s, azzera.join(QStringLiteral(", "))),
                            {anno}))
        return false;
    const QString aggiorna = QStringLiteral("UPDATE %1.conteser SET %2 WHERE id_anno = ? AND vocepianoc = ?")
                                 .arg(s, assegna.join(QStringLiteral(", ")));
    QStringList voci(righe.begin(), righe.end());
    voci.sort();
    for (const QString &voce : voci) {
        const ImportiConteser i = importi.importi(voce);
        if (!nonZero(i))
            continue;
        if (!link.eseguicomando(aggiorna, valori(i, *decimali) + QVariantList{anno, voce}))
            return false;
    }
    return true;
}

} // namespace

int basePropria() { return saldiCassa(qualecont()) ? 2 : 1; }

RichiestaRicostruzione richiestaRicostruzione(MembroRicostruzione membro, int percosa, const OpzioniRicostruzione &o)
{
    RichiestaRicostruzione r;
    r.membro = membro;
    r.percosa = percosa;
    const int corrente = odatigen ? odatigen->esercur : 0;
    r.anno = membro == MembroRicostruzione::TuttiConti && o.eserprima ? corrente - 1 : corrente;
    r.inizioCorrente = odatigen ? odatigen->esercinit : QDate();
    r.fineCorrente = odatigen ? odatigen->esercend : QDate();
    if (membro == MembroRicostruzione::TuttiConti) {
        r.da = QDate(r.anno, 1, 1);
        r.a = QDate(r.anno, 12, 31);
    } else {
        r.da = o.da.isValid() ? o.da : r.inizioCorrente;
        r.a = o.a.isValid() ? o.a : r.fineCorrente;
    }
    r.sospesi = conSottoprodotti(r) && o.sospesi;
    r.regchiusura = membro != MembroRicostruzione::TuttiConti && o.regchiusura;
    if (const auto e = esercizioCorrente()) {
        r.valuta = e->valutaeser;
        r.chiuso = membro != MembroRicostruzione::TuttiConti && e->chiuso;
    }
    r.conti = contiImpostazioni();
    return r;
}

std::optional<QSet<QString>> bloccaTotaliAnno(Transazione &t, int anno)
{
    if (!t.aperta())
        return std::nullopt;
    database_link &link = t.link();
    QString sql = QStringLiteral("SELECT vocepianoc FROM %1.conteser WHERE id_anno = ? ORDER BY vocepianoc")
                      .arg(link.schema());
    if (link.motore() == Motore::PostgreSQL)
        sql += QStringLiteral(" FOR UPDATE");
    const auto r = link.eseguiquery2(sql, {anno});
    if (!r)
        return std::nullopt;
    QSet<QString> voci;
    voci.reserve(r->righe());
    for (int i = 0; i < r->righe(); ++i)
        voci.insert(r->testo(i, 0).trimmed());
    return voci;
}

std::optional<CalcoloTotali> calcolaRicostruzione(Transazione &t, const RichiestaRicostruzione &r)
{
    if (!t.aperta() || !r.conti)
        return std::nullopt;
    database_link &link = t.link();
    const auto piano = leggiVociRicostruzione(link);
    if (!piano)
        return std::nullopt;
    const auto gruppi = leggiGruppi(link, r);
    if (!gruppi)
        return std::nullopt;
    CalcoloTotali calcolo;
    SottoprodottiRicostruzione &s = calcolo.sottoprodotti;
    const bool contatori = conSottoprodotti(r);
    QHash<QString, bool> acquistoCespiti;  // per account: a fixed-asset purchase account ("A1")
    for (const GruppoRighe &g : *gruppi) {
        const auto voce = piano->constFind(g.conto);
        if (voce == piano->constEnd()) {
            if (!calcolo.contiInesistenti.contains(g.conto))
                calcolo.contiInesistenti << g.conto;
            continue;
        }
        const bool saldato = g.codspesa == CODSPESA_MOVIMENTO || g.pagcontest;
        // b. Suspended items of documents and their payments.
        if (r.sospesi && g.codspesa > CODSPESA_MOVIMENTO) {
            bool a1 = false;
            if (voce->classe == QLatin1String("A")) {
                auto noto = acquistoCespiti.constFind(g.conto);
                if (noto == acquistoCespiti.constEnd())
                    noto = acquistoCespiti.insert(g.conto, !GetContiAcquisto(g.conto).isEmpty());
                a1 = *noto;
            }
            const bool contoSospesi = voce->classe == QLatin1String("R") || voce->classe == QLatin1String("C") || a1 ||
                                      voce->gestcassa;
            if (!uguale(g.conto, r.conti->abbuopassi) && !uguale(g.conto, r.conti->abbuoatti) && contoSospesi) {
                double sospeso = 0, altri = 0;
                cercasospesi(g.dareavere, g.importo, g.tipo,
                             g.documentoNellAnno ? r.inizioCorrente : r.inizioCorrente.addDays(-1), g.pagcontest,
                             sospeso, altri, r.inizioCorrente, r.fineCorrente);
                (a1 ? s.acquisticespiti : s.sospesi) += sospeso;
                s.altrieserc += altri;
            }
        }
        // c. Withholding and surcharge counters.
        if (contatori)
            contatoriRitenute(r, g, s);
        // d. Transit-account lines left out.
        if (trattaComeTransito(r, g))
            continue;
        // e. The opening code of a cash run.
        int apertura = g.diapertura;
        if (r.cassa() && g.diapertura > 0) {
            if (g.codpartita.aperturaCassa())
                apertura = APERTURA_CASSA;
            else if (g.codpartita.aperturaCompetenza())
                apertura = APERTURA_COMPETENZA;
        }
        // f. Year-end entries left out.
        if (fineAnnoEsclusa(r, g.codpartita))
            continue;
        // g. The posting.
        // (the payment entries' lines on the suspended items' and write-off accounts as
        // postingDiRiga gives them)
        const bool transito = g.tipo && unoDeiConti(g.conto, r.conti->clisosp, r.conti->fornsosp);
        const bool abbuono = g.tipo && unoDeiConti(g.conto, r.conti->abbuoatti, r.conti->abbuopassi);
        calcolo.importi.Contipartita(RigaPosting{.importo = Arrotonda(g.importo, r.valuta),
                                                 .lato = latoDi(g.dareavere),
                                                 .conto = g.conto,
                                                 .saldato = saldato || abbuono,
                                                 .pagamento = g.tipo && !abbuono,
                                                 .apertura = apertura,
                                                 .classe = voce->classe,
                                                 .gestcassa = voce->gestcassa || transito});
    }
    return calcolo;
}

EsitoRicostruzione ricostruisciTotali(Transazione &t, const RichiestaRicostruzione &r,
                                      SottoprodottiRicostruzione *sottoprodotti)
{
    const auto righe = bloccaTotaliAnno(t, r.anno);
    if (!righe)
        return EsitoRicostruzione::Errore;
    const auto calcolo = calcolaRicostruzione(t, r);
    if (!calcolo)
        return EsitoRicostruzione::Errore;
    if (!calcolo->contiInesistenti.isEmpty())
        return EsitoRicostruzione::ContiInesistenti;
    database_link &link = t.link();
    const auto nuove = creaRigheMancanti(link, r.anno);
    if (!nuove)
        return EsitoRicostruzione::Errore;
    // Every row of the year, the ones just made included.
    const auto tutte = *nuove == 0 ? righe : bloccaTotaliAnno(t, r.anno);
    if (!tutte || !scriviTotali(link, r.anno, *tutte, calcolo->importi))
        return EsitoRicostruzione::Errore;
    if (sottoprodotti)
        *sottoprodotti = calcolo->sottoprodotti;
    return EsitoRicostruzione::Fatto;
}

EsitoRicostruzione ricostruisciTotali(database_link &link, const RichiestaRicostruzione &r,
                                      SottoprodottiRicostruzione *sottoprodotti)
{
    Transazione t(link);
    if (!t.aperta())
        return EsitoRicostruzione::Errore;
    SottoprodottiRicostruzione s;
    const EsitoRicostruzione esito = ricostruisciTotali(t, r, &s);
    if (esito != EsitoRicostruzione::Fatto)
        return esito;
    if (!t.commit())
        return EsitoRicostruzione::Errore;
    if (sottoprodotti)
        *sottoprodotti = s;
    return esito;
}

namespace {

// A member's run on the open company under its wait message, with its messages.
bool esegui(const RichiestaRicostruzione &r, const QString &attesa, const QString &inesistenti,
            SottoprodottiRicostruzione *sottoprodotti)
{
    if (!odbzelnor)
        return false;
    WaitStart(attesa);
    const EsitoRicostruzione esito = ricostruisciTotali(*odbzelnor, r, sottoprodotti);
    WaitEnd();
    if (esito == EsitoRicostruzione::ContiInesistenti)
        FaMyAlert(inesistenti);
    else if (esito == EsitoRicostruzione::Errore)
        IOErr();
    return esito == EsitoRicostruzione::Fatto;
}

const QString INESISTENTI = QStringLiteral("Risultano contabili con conti inesistenti");

// The by-products of members 2 and 3 handed to the caller.
bool eseguiConSottoprodotti(const RichiestaRicostruzione &r, const QString &attesa, SottoprodottiRicostruzione *uscita)
{
    SottoprodottiRicostruzione s;
    const double acquisti = uscita ? uscita->acquisticespiti : 0;
    if (uscita) {
        *uscita = SottoprodottiRicostruzione{};
        uscita->acquisticespiti = acquisti;
    }
    if (!esegui(r, attesa, INESISTENTI + QLatin1Char('.'), &s))
        return false;
    if (uscita) {
        *uscita = s;
        uscita->acquisticespiti = acquisti + s.acquisticespiti;
    }
    return true;
}

} // namespace

bool ctrlindiciconti2(int percosa, bool llfaisospesi, SottoprodottiRicostruzione *sottoprodotti, bool regchiusura)
{
    return eseguiConSottoprodotti(
        richiestaRicostruzione(MembroRicostruzione::Anno, percosa, {.sospesi = llfaisospesi, .regchiusura = regchiusura}),
        QStringLiteral("Controllo del Piano dei conti in corso."), sottoprodotti);
}

bool ctrlindiciconti1(int percosa, QDate data_da, QDate data_a, bool regchiusura)
{
    return esegui(richiestaRicostruzione(MembroRicostruzione::Periodo, percosa,
                                         {.da = data_da, .a = data_a, .regchiusura = regchiusura}),
                  QStringLiteral("In corso il controllo del Piano dei conti nel periodo."), INESISTENTI, nullptr);
}

bool ctrlindtutticonti(int percosa, bool eserprima)
{
    return esegui(richiestaRicostruzione(MembroRicostruzione::TuttiConti, percosa, {.eserprima = eserprima}),
                  QStringLiteral("In corso il controllo del Piano dei conti."), INESISTENTI, nullptr);
}

bool ricostruisciAnno(int anno)
{
    RichiestaRicostruzione r = richiestaRicostruzione(MembroRicostruzione::TuttiConti, basePropria());
    r.anno = anno;
    r.da = QDate(anno, 1, 1);
    r.a = QDate(anno, 12, 31);
    return esegui(r, QStringLiteral("In corso il controllo del Piano dei conti."), INESISTENTI, nullptr);
}

bool ctrlindiciconti3(int percosa, QDate data_da, QDate data_a, bool llfaisospesi,
                      SottoprodottiRicostruzione *sottoprodotti, bool regchiusura)
{
    return eseguiConSottoprodotti(richiestaRicostruzione(MembroRicostruzione::PeriodoSospesi, percosa,
                                                         {.da = data_da,
                                                          .a = data_a,
                                                          .sospesi = llfaisospesi,
                                                          .regchiusura = regchiusura}),
                            QStringLiteral("Controllo del Piano dei conti in corso."), sottoprodotti);
}

} // namespace tavrin
