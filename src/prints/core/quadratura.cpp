#include "prints/core/quadratura.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/impostazioni.h"
#include "frame/core/messaggi.h"
#include "frame/core/risultato.h"
#include "frame/core/utilita.h"
#include "library/core/importi.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace tavrin {

namespace {

// The sums of one registration, in the order of the cursor's columns 6 to 13.
enum Somma { CONRIT, SPIMP, NIMP, RITIRPEF, TOTIVA, RIMBFORF, SOMME };

struct Registrazione {
    int numreg = 0;
    QString codocum, num2;
    bool tipo = false;
    QDate datadocum, datareg;
    int settore = 0, codspesa = 0;
    double importot = 0, riscosso = 0;
    double somme[SOMME] = {};
};

bool uguale(const QString &conto, const QString &impostato) { return !impostato.isEmpty() && conto == impostato; }

} // namespace

ContiQuadratura contiQuadratura()
{
    ContiQuadratura c;
    if (!odatigen)
        return c;
    const auto v = [](const char *nome) { return odatigen->impostazione(QString::fromLatin1(nome)).toString().trimmed(); };
    c.rconrit = v("rconrit");
    c.rsenzarit = v("rsenzarit");
    c.spimp = v("spimp");
    c.antnimp = v("antnimp");
    c.ritsubita = v("ritsubita");
    c.rimbforf = v("rimbforf");
    c.ivaven = v("ivaven");
    c.optconto1 = v("optconto1");
    return c;
}

QString titoloQuadratura(int tipo, const QDate &da, const QDate &a)
{
    return (tipo == 2 ? QStringLiteral("Controllo congruità incassi -  ")
                      : QStringLiteral("Controllo congruità fatturazione emessa -  ")) +
           formatoData(da) + QStringLiteral(" / ") + formatoData(a);
}

QStringList colonneEsportazioneQuadratura()
{
    return {QStringLiteral("lnnrdoc"),    QStringLiteral("datad"),    QStringLiteral("lnconrit"),
            QStringLiteral("lnspimp"),    QStringLiteral("lnnimp"),   QStringLiteral("lnritirpef"),
            QStringLiteral("lntotiva"),   QStringLiteral("lnrimbforf"), QStringLiteral("settore"),
            QStringLiteral("codspesa"),   QStringLiteral("import"),   QStringLiteral("riscoss")};
}

Quadratura quadratura(const RichiestaQuadratura &r)
{
    Quadratura q;
    if (!odbzelnor)
        return q;
    database_link &link = *odbzelnor;
    const int valuta = r.valuta > 0 ? r.valuta : VALUTA_EURO;
    WaitStart(QStringLiteral("Fase di esame del partitario"));
    struct Fine {
        ~Fine() { WaitEnd(); }
    } fine;
    QString sql = QStringLiteral(
                      "SELECT c.datareg, c.tipo, c.codspesa, c.codocum, c.num2, c.datadocum, c.importot, c.datasaldo, "
                      "c.riscosso, c.numreg, c.settore, c.codpartita, c.valuta, m.dareavere, m.importo, m.codiva, "
                      "m.contoalfa "
                      "FROM %1.partcapo c JOIN %1.partmovi m ON m.numreg_id = c.numreg "
                      "WHERE c.datareg >= ? AND c.datareg <= ? AND c.settore = ? AND c.codspesa > 1 "
                      "AND substr(COALESCE(c.codpartita, ''), 1, 1) <> 'X' AND ")
                      .arg(link.schema());
    QVariantList valori{r.da, r.a, 2};
    if (r.tipo == 2) {
        sql += QStringLiteral("(c.tipo = ? OR c.pagcontest = ?)");
        valori << 1 << 1;
    } else {
        sql += QStringLiteral("c.tipo = ?");
        valori << 0;
    }
    sql += QStringLiteral(" ORDER BY c.numreg, m.id_movi");
    const auto linee = link.eseguiquery2(sql, valori);
    if (!linee)
        return q;
    if (linee->righe() == 0) {
        q.esito = EsitoQuadratura::NessunaRiga;
        return q;
    }

    const ContiQuadratura &c = r.conti;
    std::vector<Registrazione> registrazioni;
    QHash<int, size_t> posizione;
    for (int i = 0; i < linee->righe(); ++i) {
        const RigaRisultato l(*linee, i);
        const int numreg = int(l.intero(QStringLiteral("numreg")));
        int da = int(l.intero(QStringLiteral("valuta")));
        if (da <= 0)
            da = valuta;
        const auto converti = [&](double importo) { return ConvertiValuta(importo, da, valuta); };
        auto trovata = posizione.constFind(numreg);
        if (trovata == posizione.constEnd()) {
            Registrazione g;
            g.numreg = numreg;
            g.codocum = l.testo(QStringLiteral("codocum")).trimmed();
            g.num2 = l.testo(QStringLiteral("num2")).trimmed();
            g.tipo = l.logico(QStringLiteral("tipo"));
            g.datadocum = l.data(QStringLiteral("datadocum"));
            g.datareg = l.data(QStringLiteral("datareg"));
            g.settore = int(l.intero(QStringLiteral("settore")));
            g.codspesa = int(l.intero(QStringLiteral("codspesa")));
            const auto importot = converti(l.numero(QStringLiteral("importot")));
            const auto riscosso = converti(l.numero(QStringLiteral("riscosso")));
            if (!importot || !riscosso) {
                q.esito = EsitoQuadratura::SenzaCambio;
                q.messaggio = testoSenzaCambio(da, valuta, QStringLiteral("stampa annullata."));
                return q;
            }
            g.importot = *importot;
            g.riscosso = *riscosso;
            trovata = posizione.insert(numreg, registrazioni.size());
            registrazioni.push_back(g);
        }
        Registrazione &g = registrazioni[*trovata];
        const QString conto = l.testo(QStringLiteral("contoalfa")).trimmed();
        int somma = -1;
        if (uguale(conto, c.rconrit) || uguale(conto, c.rsenzarit))
            somma = CONRIT;
        else if (uguale(conto, c.ivaven) || uguale(conto, c.optconto1))
            somma = TOTIVA;
        const auto aggiungi = [&](int quale) -> bool {
            const auto importo = converti(l.numero(QStringLiteral("importo")));
            if (!importo)
                return false;
            g.somme[quale] = Arrotonda(g.somme[quale] + *importo, valuta);
            return true;
        };
        bool ok = somma < 0 || aggiungi(somma);
        // The expense and advance accounts may be one account: each sum reads its own.
        if (ok && uguale(conto, c.spimp))
            ok = aggiungi(SPIMP);
        if (ok && uguale(conto, c.antnimp))
            ok = aggiungi(NIMP);
        if (ok && uguale(conto, c.ritsubita))
            ok = aggiungi(RITIRPEF);
        if (ok && uguale(conto, c.rimbforf))
            ok = aggiungi(RIMBFORF);
        if (!ok) {
            q.esito = EsitoQuadratura::SenzaCambio;
            q.messaggio = testoSenzaCambio(da, valuta, QStringLiteral("stampa annullata."));
            return q;
        }
    }
    // By document number descending in character order, then by its second number.
    std::stable_sort(registrazioni.begin(), registrazioni.end(), [](const Registrazione &x, const Registrazione &y) {
        if (x.codocum != y.codocum)
            return x.codocum > y.codocum;
        return x.num2 < y.num2;
    });

    using T = TipoColonna;
    q.righe = std::make_unique<Risultato>(
        NomeUnico(), QList<ColonnaRisultato>{
                         {QStringLiteral("numreg"), T::Intero},     {QStringLiteral("lnnrdoc"), T::Testo},
                         {QStringLiteral("lltipo"), T::Logico},     {QStringLiteral("datad"), T::Data},
                         {QStringLiteral("datarg"), T::Data},       {QStringLiteral("lnconrit"), T::Numero},
                         {QStringLiteral("lnsenzarit"), T::Numero}, {QStringLiteral("lnspimp"), T::Numero},
                         {QStringLiteral("lnnimp"), T::Numero},     {QStringLiteral("lncnp"), T::Numero},
                         {QStringLiteral("lnritirpef"), T::Numero}, {QStringLiteral("lntotiva"), T::Numero},
                         {QStringLiteral("lnrimbforf"), T::Numero}, {QStringLiteral("settore"), T::Intero},
                         {QStringLiteral("codspesa"), T::Intero},   {QStringLiteral("import"), T::Numero},
                         {QStringLiteral("riscoss"), T::Numero}});
    q.righe->impostaModificabile(true);
    for (const Registrazione &g : registrazioni)
        q.righe->aggiungi({g.numreg, g.codocum, g.tipo, g.datadocum, g.datareg, g.somme[CONRIT], 0.0, g.somme[SPIMP],
                           g.somme[NIMP], 0.0, g.somme[RITIRPEF], g.somme[TOTIVA], g.somme[RIMBFORF], g.settore,
                           g.codspesa, g.importot, r.tipo == 2 && g.tipo ? g.importot : g.riscosso});
    q.righe->primo();
    q.esito = EsitoQuadratura::Calcolata;
    return q;
}

} // namespace tavrin
