// The ledger search form driven through its named controls. Set TAVRIN_SCHERMATE to a folder to
// keep the screenshots of its pages.
#include "frame/core/datigen.h"
#include "frame/core/globali.h"
#include "frame/core/risultato.h"
#include "frame/core/stringhe.h"
#include "frame/tests/formfinte.h"
#include "frame/ui/base.h"
#include "frame/ui/check_base.h"
#include "frame/ui/combo_base.h"
#include "frame/ui/label_base.h"
#include "frame/ui/label_cmd.h"
#include "frame/ui/optgroup_base.h"
#include "frame/ui/textedit_base.h"
#include "journal/tests/libroricerche.h"
#include "journal/ui/formjournal.h"
#include "journal/ui/modellopartite.h"
#include "journal/ui/ricerche.h"
#include "library/core/partitequery.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/ui/schermata.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace tavrin;
using namespace tavrin::test;

namespace {

class FormRicerche : public LibroRicerche {
protected:
    void SetUp() override
    {
        LibroRicerche::SetUp();
        arraybutfondo.fill(false);
        registraFormJournal();
        registraFinte({"PARTITE", "SKCONTO"});
        // The entries open through the application's opener, as at start.
        precedente_ = impostaAperturaPartite({[] { return false; }, [](int numreg) {
                                                  otavrin->faipartita(ParametriApertura::memorizzata(numreg));
                                              }});
    }
    void TearDown() override
    {
        impostaAperturaPartite(precedente_);
        chiudiFinte();
        arraybutfondo.fill(false);
    }
    void impostazione(const char *campo, const QVariant &valore)
    {
        ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.datigen SET %1 = ?").arg(QString::fromLatin1(campo)), {valore}));
        odatigen->caricadatigen();
    }
    std::unique_ptr<RICERCHE> apri(const ParametriRicerche &parametri = {})
    {
        auto f = std::make_unique<RICERCHE>(parametri, false);
        EXPECT_TRUE(f->apri());
        return f;
    }
    template <class T> static T *c(RICERCHE &f, int pagina, const char *nome)
    {
        auto *w = f.pagina(pagina)->findChild<T *>(QString::fromLatin1(nome));
        EXPECT_TRUE(w) << nome;
        return w;
    }
    static label_cmd *cmd(RICERCHE &f, const char *nome)
    {
        auto *l = f.findChild<label_cmd *>(QString::fromLatin1(nome));
        EXPECT_TRUE(l) << nome;
        return l;
    }
    static int pagina(RICERCHE &f) { return f.Pageframe1->currentIndex() + 1; }
    static QString conteggio(RICERCHE &f) { return f.findChild<label_base *>(QStringLiteral("Lnum"))->text(); }
    // The entry numbers listed in a list, in order (every row, fetched as the view would).
    static QList<int> numeri(RICERCHE &f, int lista)
    {
        QList<int> n;
        ModelloPartite *m = f.modello(lista);
        m->caricaFino(1 << 30);
        for (int i = 0; i < m->rowCount(); ++i)
            n << int(m->risultato()->valore(i, QStringLiteral("numreg")).toInt());
        return n;
    }
    static QList<int> partiteAperte()
    {
        QList<int> n;
        for (const Apertura &a : FormFinta::aperture())
            if (a.nome == QLatin1String("PARTITE"))
                n << parametriPartita(a).lnaggiorna;
        return n;
    }

    RisponditoreScriptato avvisi;
    AperturaPartite precedente_;
};

TEST_F(FormRicerche, DaiTastiFunzioneElencaSubito)
{
    impostazione("optgen3", 0);
    struct Caso {
        int flag;
        int pagina;
        QList<int> attesi;
    } casi[] = {{8, 1, {3, 2, 1}}, {9, 2, {6, 5}}, {10, 3, {7, 4, 3, 2, 6, 5, 1, 8}}};
    for (const Caso &k : casi) {
        arraybutfondo[size_t(k.flag - 1)] = true;
        auto f = apri({.lnanag = 0, .lnqualeric = 0, .lnnatclifo = 0, .lnfamiglia = 0, .llpartiteaperte = false});
        EXPECT_FALSE(arraybutfondo[size_t(k.flag - 1)]) << k.flag;
        EXPECT_EQ(pagina(*f), k.pagina) << k.flag;
        EXPECT_EQ(numeri(*f, k.pagina), k.attesi) << k.flag;
        EXPECT_EQ(conteggio(*f), QStringLiteral("Trovate N. %1").arg(k.attesi.size())) << k.flag;
        EXPECT_TRUE(cmd(*f, "Stampa")->isEnabled());
        EXPECT_TRUE(cmd(*f, "LC5")->isEnabled());  // Esporta
    }
}

TEST_F(FormRicerche, DalMenuElencaSoloConLOpzione)
{
    impostazione("optgen3", 0);
    auto f = apri();
    EXPECT_EQ(f->modello(1)->rowCount(), 0);
    EXPECT_FALSE(cmd(*f, "Stampa")->isEnabled());
    EXPECT_FALSE(cmd(*f, "LC4")->isEnabled());
    cmd(*f, "Registra")->clic();  // "Cerca"
    EXPECT_EQ(numeri(*f, 1), (QList<int>{3, 2, 1}));
    // The totals of the issued invoices.
    EXPECT_EQ(c<label_base>(*f, 1, "imp1")->text(), QStringLiteral("1.520,00"));

    impostazione("optgen3", 1);
    auto g = apri();
    EXPECT_EQ(numeri(*g, 1), (QList<int>{3, 2, 1}));
}

TEST_F(FormRicerche, InizioDelPeriodo)
{
    struct Caso {
        int anno;
        QDate inizio;
    } casi[] = {{2005, {2005, 1, 1}}, {2012, {2012, 1, 1}}, {1985, {2012, 1, 1}}, {2011, {2011, 1, 1}}};
    for (const Caso &k : casi) {
        impostazione("optnum3", k.anno);
        auto f = apri();
        EXPECT_EQ(f->criteri.data_da, k.inizio) << k.anno;
        EXPECT_EQ(f->criteri.data_a, QDate(2012, 12, 31));
        EXPECT_EQ(c<textedit_base>(*f, 3, "data_da")->text(), k.inizio.toString(QStringLiteral("dd-MM-yyyy")));
    }
}

TEST_F(FormRicerche, PartiteAperteDiUnCliente)
{
    auto f = apri({.lnanag = 15, .lnqualeric = 2, .lnnatclifo = 1, .lnfamiglia = 0, .llpartiteaperte = true});
    EXPECT_EQ(pagina(*f), 1);
    EXPECT_EQ(numeri(*f, 1), (QList<int>{3, 1}));
    EXPECT_EQ(f->modello(1)->headerData(9, Qt::Horizontal).toString(), QStringLiteral("Causale"));
    EXPECT_EQ(f->modello(1)->index(1, 9).data().toString(), QStringLiteral("Parcella gennaio"));
    EXPECT_FALSE(cmd(*f, "LC2")->isEnabled());
    EXPECT_TRUE(f->criteri.partiteaperte);
}

TEST_F(FormRicerche, ControlloSetteConNaturaDueSulleEmesse)
{
    auto f = apri({.lnanag = 0, .lnqualeric = 7, .lnnatclifo = 2, .lnfamiglia = 0, .llpartiteaperte = false});
    EXPECT_EQ(pagina(*f), 1);
    EXPECT_EQ(numeri(*f, 1), (QList<int>{10}));
    EXPECT_EQ(f->criteri.ricercaattiva, 7);
    EXPECT_FALSE(cmd(*f, "LC4")->isEnabled());
}

TEST_F(FormRicerche, CriteriNessunRisultatoEMessaggi)
{
    impostazione("optgen3", 1);
    auto f = apri();
    ASSERT_EQ(f->rectrovati, 3);
    // From the menu the criteria wait for an invoice page command.
    EXPECT_FALSE(cmd(*f, "LC4")->isEnabled());
    cmd(*f, "LC1")->clic();
    // The criteria page: a criterion without text is refused.
    cmd(*f, "LC4")->clic();
    ASSERT_EQ(pagina(*f), 4);
    EXPECT_FALSE(cmd(*f, "LC1")->isEnabled());
    c<combo_base>(*f, 4, "CB2")->setCurrentIndex(1);  // "Cliente"
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Manca il criterio esclusivo"));
    c<QPushButton>(*f, 4, "C1")->click();
    EXPECT_EQ(pagina(*f), 1);
    EXPECT_EQ(f->modello(1)->rowCount(), 0);
    EXPECT_FALSE(cmd(*f, "Stampa")->isEnabled());
    EXPECT_TRUE(cmd(*f, "LC1")->isEnabled());

    // A name that no entry has: the message, empty list, count 0.
    cmd(*f, "LC4")->clic();
    c<textedit_base>(*f, 4, "testoricerca")->setText(QStringLiteral("nessuno"));
    avvisi.poi(QStringLiteral("S"), msg(QStringLiteral("msg_ricercasenzaesito")));
    c<QPushButton>(*f, 4, "C1")->click();
    EXPECT_EQ(conteggio(*f), QStringLiteral("Trovate N. 0"));
    EXPECT_EQ(f->modello(1)->rowCount(), 0);
    EXPECT_FALSE(cmd(*f, "LC5")->isEnabled());
    EXPECT_EQ(c<label_base>(*f, 1, "imp1")->text(), QString());

    // A name typed with a wildcard finds only the literal.
    cmd(*f, "LC4")->clic();
    c<textedit_base>(*f, 4, "testoricerca")->setText(QStringLiteral("%"));
    c<QPushButton>(*f, 4, "C1")->click();
    EXPECT_EQ(numeri(*f, 1), (QList<int>{2}));
    // The text box is one value across the pages.
    EXPECT_EQ(c<textedit_base>(*f, 3, "testoricerca")->text(), QStringLiteral("%"));
}

TEST_F(FormRicerche, CodiceIvaDiPiuRigheElencaLaFatturaUnaVoltaConITotali)
{
    impostazione("optgen3", 1);
    auto f = apri();
    cmd(*f, "LC2")->clic();
    ASSERT_EQ(pagina(*f), 2);
    cmd(*f, "LC4")->clic();
    ASSERT_EQ(pagina(*f), 5);
    c<combo_base>(*f, 5, "CB2")->setCurrentIndex(9);  // "Codice IVA"
    c<textedit_base>(*f, 5, "testoricerca")->setText(QStringLiteral("10"));
    c<QPushButton>(*f, 5, "C1")->click();
    EXPECT_EQ(pagina(*f), 2);
    // Invoice 6 has three cost lines of code "10": listed once, its totals once.
    EXPECT_EQ(numeri(*f, 2), (QList<int>{6}));
    EXPECT_EQ(conteggio(*f), QStringLiteral("Trovate N. 1"));
    EXPECT_EQ(c<label_base>(*f, 2, "imp1")->text(), QStringLiteral("110,00"));
    EXPECT_EQ(c<label_base>(*f, 2, "imp11")->text(), QStringLiteral("100,00"));
    EXPECT_EQ(c<label_base>(*f, 2, "imp2")->text(), QStringLiteral("10,00"));
}

TEST_F(FormRicerche, SceltaRapidaESaldoSonoUnaSolaImpostazione)
{
    impostazione("optgen3", 1);
    auto f = apri();
    auto *rapide = f->findChild<optgroup_base *>(QStringLiteral("OGC1"));
    ASSERT_TRUE(rapide);
    cmd(*f, "LC1")->clic();
    rapide->opzione(3)->click();  // "Fatture non saldate"
    EXPECT_EQ(f->criteri.vendite.saldo, SALDO_NONSALDATE);
    EXPECT_EQ(c<combo_base>(*f, 4, "CB4")->currentIndex() + 1, SALDO_NONSALDATE);
    EXPECT_EQ(numeri(*f, 1), (QList<int>{3, 1}));
    // The criteria page's choice reaches the next search and the quick choice shows it.
    cmd(*f, "LC4")->clic();
    auto *saldo = c<combo_base>(*f, 4, "CB4");
    saldo->setCurrentIndex(SALDO_INCASSI - 1);
    emit saldo->activated(SALDO_INCASSI - 1);  // chosen by the user: open items end
    EXPECT_EQ(rapide->valore(), 2);
    c<QPushButton>(*f, 4, "C1")->click();
    EXPECT_EQ(numeri(*f, 1), (QList<int>{10, 4}));
    // Option 2 on the purchase page means the payments there.
    cmd(*f, "LC2")->clic();
    EXPECT_EQ(rapide->opzione(2)->text(), QStringLiteral("Pagamenti"));
}

// An entry collected (or changed) from the opened form shows its stored state in its row at
// once, without a new search.
TEST_F(FormRicerche, LaPartitaRiapertaMostraLoStatoRegistrato)
{
    impostazione("optgen3", 1);
    auto f = apri();
    ASSERT_EQ(numeri(*f, 1), (QList<int>{3, 2, 1}));
    QAbstractItemModel *m = f->modello(1);
    int pg = -1;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Pg"))
            pg = c;
    ASSERT_GE(pg, 0);
    ASSERT_EQ(m->index(0, pg).data().toString(), QStringLiteral("NO"));
    const QString seconda = m->index(1, pg).data().toString();
    FormFinta::durante() = [this](FormFinta *) {
        ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.partcapo SET saldato = ?, datasaldo = ? WHERE numreg = 3"),
                                 {true, QDate(2012, 6, 30)}));
    };
    f->impostarigacorrente(0);
    cmd(*f, "Elimina")->clic();
    FormFinta::durante() = nullptr;
    ASSERT_EQ(partiteAperte(), (QList<int>{3}));
    EXPECT_EQ(m->index(0, pg).data().toString(), QStringLiteral("SI"));
    EXPECT_EQ(m->index(1, pg).data().toString(), seconda);  // the other rows as they were
}

TEST_F(FormRicerche, ApreLaPartitaEScorreLeTrovate)
{
    impostazione("optgen3", 1);
    auto f = apri();
    ASSERT_EQ(numeri(*f, 1), (QList<int>{3, 2, 1}));
    // "Apri la Partita" on the current row opens entry 3 through faipartita, modally.
    f->impostarigacorrente(0);
    cmd(*f, "Elimina")->clic();
    ASSERT_EQ(partiteAperte(), (QList<int>{3}));
    EXPECT_TRUE(FormFinta::aperture().last().modale);
    EXPECT_TRUE(parametriPartita(FormFinta::aperture().last()).llmodal);

    // "Successivo" in the entry form: the next listed entries open one after the other, until
    // the last one; there nothing more opens.
    FormFinta::aperture().clear();
    FormFinta::durante() = [](FormFinta *) { chiediPartitaVicina(true); };
    f->impostarigacorrente(0);
    cmd(*f, "Elimina")->clic();
    EXPECT_EQ(partiteAperte(), (QList<int>{3, 2, 1}));
    EXPECT_EQ(f->rigaElencoAttivo(), 2);
    EXPECT_TRUE(odatigen->partitaprecsuc.isEmpty());
    // A later activation with a request past the last hit opens nothing either.
    FormFinta::aperture().clear();
    chiediPartitaVicina(true);
    f->attivata();
    EXPECT_TRUE(partiteAperte().isEmpty());
    EXPECT_TRUE(odatigen->partitaprecsuc.isEmpty());

    // "Precedente" from the second row opens the first, then stops.
    FormFinta::aperture().clear();
    FormFinta::durante() = [](FormFinta *) { chiediPartitaVicina(false); };
    f->impostarigacorrente(1);
    cmd(*f, "Elimina")->clic();
    EXPECT_EQ(partiteAperte(), (QList<int>{2, 3}));
    EXPECT_EQ(f->rigaElencoAttivo(), 0);

    // A double click on the customer's column opens the account card of customer 15.
    FormFinta::aperture().clear();
    FormFinta::durante() = nullptr;
    auto *vista = c<QTableView>(*f, 1, "Grid1");
    const QModelIndex cella = f->modello(1)->index(2, 9);
    emit vista->doubleClicked(cella);
    ASSERT_EQ(FormFinta::aperture().size(), 1);
    EXPECT_EQ(FormFinta::aperture().first().nome, QStringLiteral("SKCONTO"));
    const auto scheda = parametriForm<ParametriSchedaConto>(FormFinta::aperture().first().argomenti);
    EXPECT_EQ(scheda.conto, QStringLiteral("102001"));
    ASSERT_TRUE(scheda.soggetto);
    EXPECT_EQ(scheda.soggetto->codice, 15);
    EXPECT_EQ(scheda.titolo, QStringLiteral("Clienti - C. 15: Rossi & Figli"));
    // Any other column opens the entry.
    FormFinta::aperture().clear();
    const QModelIndex data = f->modello(1)->index(1, 0);
    emit vista->doubleClicked(data);
    EXPECT_EQ(partiteAperte(), (QList<int>{2}));
}

TEST_F(FormRicerche, IlModelloRiceveLeRigheABlocchi)
{
    // 450 more purchase invoices: the list holds the first block, the rest comes as it scrolls.
    int riga = 1000;
    for (int n = 100; n < 550; ++n) {
        Partita p;
        p.testata = fattura(n, QDate(2012, 7, 1 + n % 28), SETTORE_ACQUISTI, "Z", 10);
        p.righe << LibroProva::riga(QStringLiteral("301001"), QStringLiteral("D"), 10)
                << LibroProva::riga(QStringLiteral("201001"), QStringLiteral("A"), 10);
        ASSERT_TRUE(libro.registra(p, riga));
        riga += 2;
    }
    arraybutfondo[8] = true;
    auto f = apri({.lnanag = 0, .lnqualeric = 0, .lnnatclifo = 0, .lnfamiglia = 0, .llpartiteaperte = false});
    EXPECT_EQ(f->rectrovati, 452);
    EXPECT_EQ(f->modello(2)->rowCount(), ModelloPartite::BLOCCO);
    EXPECT_TRUE(f->modello(2)->canFetchMore(QModelIndex()));
    f->impostarigacorrente(451);
    EXPECT_EQ(f->modello(2)->rowCount(), 452);
}

TEST_F(FormRicerche, Schermate)
{
    impostazione("optgen3", 1);
    auto f = apri();
    QTemporaryDir tmp;
    const QString cartella = cartellaSchermate().isEmpty() ? tmp.path() : cartellaSchermate();
    EXPECT_TRUE(salvaSchermata(f.get(), QDir(cartella).filePath(QStringLiteral("ricerche_emesse.png"))));
    // "Scelte rapide" and the count start where the commands' captions do, after their blank.
    auto *lc1 = f->findChild<QWidget *>(QStringLiteral("LC1"));
    for (const char *nome : {"LCD4", "Lnum"}) {
        auto *l = f->findChild<QLabel *>(QString::fromLatin1(nome));
        ASSERT_TRUE(l && lc1) << nome;
        EXPECT_EQ(l->geometry().x(), lc1->geometry().x()) << nome;
        EXPECT_EQ(l->indent(), l->fontMetrics().horizontalAdvance(QLatin1Char(' '))) << nome;
    }
    cmd(*f, "LC1")->clic();
    cmd(*f, "LC4")->clic();
    EXPECT_EQ(pagina(*f), 4);
    EXPECT_TRUE(salvaSchermata(f.get(), QDir(cartella).filePath(QStringLiteral("ricerche_criteri.png"))));
    c<QPushButton>(*f, 4, "C2")->click();
    cmd(*f, "LC2")->clic();
    EXPECT_TRUE(salvaSchermata(f.get(), QDir(cartella).filePath(QStringLiteral("ricerche_acquisti.png"))));
    cmd(*f, "LC3")->clic();
    EXPECT_TRUE(salvaSchermata(f.get(), QDir(cartella).filePath(QStringLiteral("ricerche_generale.png"))));
}

TEST_F(FormRicerche, RegistrataPerIlMenuEITasti)
{
    EXPECT_TRUE(formRegistrato(QStringLiteral("RICERCHE")));
    impostazione("optgen3", 0);
    // F11 through the application object: the modal search lists the issued invoices at once.
    int righe = -1;
    bool modale = false;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *f = qobject_cast<RICERCHE *>(w); f && f->isVisible()) {
                    righe = f->rectrovati;
                    modale = f->isModal();
                    f->chiudisubito();
                }
        },
        Qt::QueuedConnection);
    otavrin->tastifunzione(11, false);
    EXPECT_EQ(righe, 3);
    EXPECT_TRUE(modale);
    EXPECT_FALSE(bloccotastifunz);
}

} // namespace
