/*
 * Checks a quick entry typed on a party's card and turns it into the opening parameters of the
 * journal entry form, writing nothing itself. The checks run in a fixed order and the first that
 * fails ends the work with its message, or with an empty one when the user has already been told
 * or has cancelled. A transaction type, when there is one, is loaded and can override the
 * settlement choices; otherwise a negative code describes a manual entry. The parameters are
 * filled only after the last check.
 */
#include "registry/core/scritturarapida.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/controlloconti.h"
#include "frame/core/datigen.h"
#include "frame/core/messaggi.h"
#include "frame/core/numeri.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "library/core/partita.h"

namespace tavrin {

namespace {

// Gives a null value when no year is loaded; read as a date it is invalid, which turns off the
// comparison with the last invoice.
QVariant esercizio(const QString &campo)
{
    return odatigen && odatigen->datiesercizio.righe() > 0 ? odatigen->datiesercizio.valore(0, campo) : QVariant();
}

// `pronta` keeps its default of false, so a result made here never opens the form.
PreparazioneScrittura ferma(const QString &messaggio)
{
    PreparazioneScrittura p;
    p.messaggio = messaggio;
    return p;
}

// The rate and the name of the currency of that id in arrayvaluta.
bool valutadi(int id, double &cambio, QString &nome)
{
    for (const QVariantList &v : arrayvaluta)
        if (v.value(3).toInt() == id) {
            nome = v.value(0).toString();
            cambio = v.value(2).toDouble();
            return true;
        }
    return false;
}

} // namespace

AnagraficaParte parteDaValori(const std::function<QVariant(const QString &)> &v)
{
    AnagraficaParte a;
    a.anag_id = v(QStringLiteral("anag_id")).toInt();
    a.natclifo = v(QStringLiteral("natclifo")).toInt();
    a.codclifo = v(QStringLiteral("codclifo")).toInt();
    a.id_pondra = v(QStringLiteral("id_pondra")).toInt();
    // Each pair ties a column name to the member that receives it, so another text field needs
    // just one more pair.
    for (auto [campo, dove] : {std::pair{"tipoclifo", &a.tipoclifo}, {"denom", &a.denom}, {"indir", &a.indir},
                               {"ncivico", &a.ncivico}, {"citta", &a.citta}, {"cap", &a.cap}, {"prov", &a.prov},
                               {"naz", &a.naz}, {"codfisc", &a.codfisc}, {"partiva", &a.partiva},
                               {"causalestd", &a.causalestd}, {"codpagto", &a.codpagto}, {"luogonasc", &a.luogonasc}})
        *dove = v(QString::fromLatin1(campo)).toString();
    a.datanasc = v(QStringLiteral("datanasc")).toDate();
    a.gruppostd = v(QStringLiteral("gruppostd")).toInt();
    a.contostd = v(QStringLiteral("contostd")).toInt();
    a.sottostd = v(QStringLiteral("sottostd")).toInt();
    return a;
}

PreparazioneScrittura preparascrittura(const RichiestaScrittura &r,
                                       const std::function<double(double, const QString &)> &cambio)
{
    const bool cliente = r.parte.natclifo == 1;
    const bool documento = r.documento == 2 || r.documento == 3;
    // A customer's document needs its date, never before the last invoice. The registration
    // date is the one typed: a document dated after it is refused below.
    const QDate ultima = esercizio(r.aggiuntiva ? QStringLiteral("datafnstd") : QStringLiteral("lastdfven")).toDate();
    const QDate datareg = r.datareg;
    if (cliente && documento) {
        if (!r.datadoc.isValid())
            return ferma(msg(QStringLiteral("msg_datifattpochi")));
        // The same day is accepted: with a last invoice of 10 March, a document of 10 March passes
        // and one of 9 March stops.
        if (ultima.isValid() && r.datadoc < ultima)
            return ferma(QStringLiteral("Data fattura anteriore alle registrazioni esistenti."));
    }
    // The number, and for a customer its letter after "_".
    QString numero = r.numero.trimmed();
    // Number "12" with letter "B" becomes "12_B"; a letter without a number is dropped, and so is
    // a supplier's.
    if (cliente && !numero.isEmpty() && !r.lettera.trimmed().isEmpty())
        numero += QStringLiteral("_") + r.lettera.trimmed();
    if (r.datadoc.isValid() && datareg.isValid() && r.datadoc > datareg)
        return ferma(QStringLiteral("La data registrazione precede la data documento."));
    // The transaction type and the habitual account.
    int numcau = 0;
    QString abituale;
    // Source 2 with no type chosen matches neither branch, so `numcau` stays 0 and the entry is
    // handled as a manual one.
    if (r.sorgente == 2 && r.causpecifica > 0) {
        numcau = r.causpecifica;
    } else if (r.sorgente == 1) {
        numcau = r.numcaustd;
        // An account that cannot be used is left out, never without its message.
        if (!r.contoabituale.isEmpty() && ControllaConto(r.contoabituale, true))
            abituale = r.contoabituale;
    }
    // The settlement account.
    bool saldato = r.saldocontestuale;
    // The account is checked only for an entry to be settled; one that is refused leaves
    // `contosaldo` empty but the entry still settled.
    QString contosaldo;
    if (saldato && !r.contosaldo.isEmpty() && ControllaConto(r.contosaldo, true))
        contosaldo = r.contosaldo;
    // An invalid date is tested before the year's limits; both end days of the year are accepted.
    if (!odatigen || !datareg.isValid() || datareg < odatigen->esercinit || datareg > odatigen->esercend)
        return ferma(msg(QStringLiteral("msg_datafuorieserc")));
    if (zeroEsatto(r.importo))
        return ferma(msg(QStringLiteral("msg_senzaimporto")));

    std::optional<Causale> causale;
    // Above 0 it is the transaction type. A manual entry gets minus the document kind, less 10
    // more for a party that is not a customer: a customer's invoice is -2, a supplier's credit
    // note -13.
    int tipo = 0;
    if (numcau > 0) {
        // The type's header and lines.
        const std::optional<Causale> c = leggiCausale(numcau);
        if (!c)
            return ferma(QString());  // the link has shown why
        if (c->testata.numcau == 0)
            return ferma(QStringLiteral("Causale inesistente."));
        // Such a type settles the entry by itself, so the user's choice is overruled and the
        // settlement account already checked is discarded.
        if (c->testata.tipomov) {
            saldato = true;
            contosaldo.clear();
        }
        const QString settore = c->testata.settore.trimmed().toUpper();
        // Only the last letter decides the nature, V for customers and anything else for
        // suppliers; it must agree with the card's nature further down.
        const int naturacausale = settore.endsWith(QLatin1Char('V')) ? 1 : 2;
        if (settore.startsWith(QLatin1Char('P'))) {
            if (!SeiSicuro(QStringLiteral(
                    "La causale presuppone che non sia registrata la fattura di riferimento. Prosegui?")))
                return ferma(QString());
        } else if (!settore.startsWith(QLatin1Char('M'))) {
            // A missing document date becomes year 0, which falls below 1986 and is refused by the
            // same test. Sectors starting with P or M never get here.
            const int anno = r.datadoc.isValid() ? r.datadoc.year() : 0;
            if (numero.isEmpty() || anno < 1986 || anno > odatigen->esercur)
                return ferma(msg(QStringLiteral("msg_datifattpochi")));
        }
        if (naturacausale != r.parte.natclifo)
            return ferma(QStringLiteral("Causale incompatibile con il soggetto."));
        tipo = numcau;
        causale = c;
    } else {
        // A manual entry of the kind chosen.
        tipo = -r.documento - (cliente ? 0 : 10);
    }
    double rate = 0;
    // For currency ids up to 2 nobody is asked and the rate stays 0.
    if (r.valuta > 2) {
        double predefinito = 0;
        QString nome;
        // The result is not needed: for an id that is not in the array the question is still
        // asked, with rate 0 and no name.
        valutadi(r.valuta, predefinito, nome);
        // Without a callback the rate is -1, which stops the entry just as a cancelled question
        // does.
        rate = cambio ? cambio(predefinito, nome) : -1;
        if (rate < 0)
            return ferma(QString());
    }
    PreparazioneScrittura p;
    p.pronta = true;
    p.datareg = datareg;
    ParametriApertura &a = p.parametri;
    a.llmodal = true;
    a.lnprov = r.parte.codclifo;
    a.tipo = tipo;
    a.causale = causale;
    a.datareg = datareg;
    a.importo = r.importo;
    // Splits the number, with any letter joined above, into the form's two document number fields.
    dividiNumeroDocumento(numero, a.codocum, a.num2);
    a.datadoc = r.datadoc;
    a.saldata = saldato;
    a.contosaldo = contosaldo;
    a.contoabituale = abituale;
    a.anagrafica = r.parte;
    a.valuta = r.valuta;
    a.cambio = rate;
    a.codpagto = r.parte.codpagto.trimmed();
    return p;
}

} // namespace tavrin
