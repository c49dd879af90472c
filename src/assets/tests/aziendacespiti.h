#pragma once
#include "assets/core/motorecespiti.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/numeri.h"
#include "frame/core/sc_tabelle.h"
#include "frame/core/servizi.h"
#include "testsupport/azienda/ambienteazienda.h"

#include <gtest/gtest.h>

#include <QVariantMap>

#include <memory>

namespace tavrin::test {

// A company of the year with the depreciation engine's services registered, the currencies of
// the lira and the euro, and a card cursor and a plan cursor as the asset form opens them.
class AziendaCespiti : public ::testing::Test {
protected:
    explicit AziendaCespiti(int anno = 2012) : amb(2, anno) {}

    void SetUp() override
    {
        ASSERT_TRUE(amb.valido());
        registraServiziCespiti();
        valute_ = arrayvaluta;
        arrayvaluta = Matrice{{QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2},
                              {QStringLiteral("Lira"), QStringLiteral("L."), arrotondaDecimali(1.0 / 1936.27, 15), 1}};
        vc = CursoreVista::apri(QStringLiteral("W_CESPITI"));
        vp = CursoreVista::apri(QStringLiteral("W_CESPMOVI"));
        c_ = creasupercursor(odbzelnor, QStringLiteral("sc_cesp"), vc.get());
        p_ = creasupercursor(odbzelnor, QStringLiteral("sc_movcesp"), vp.get());
        ASSERT_TRUE(c_ && p_);
    }
    void TearDown() override
    {
        p_.reset();
        c_.reset();
        arrayvaluta = valute_;
        ritiraServiziCespiti();
    }

    // The fields of a complete indirect euro asset card bought on 1 January 2010.
    static QVariantMap schedaCompleta(int id)
    {
        return {{QStringLiteral("bene_id"), id},
                {QStringLiteral("b_descr"), QStringLiteral("Bene %1").arg(id)},
                {QStringLiteral("tipoamto"), 1},
                {QStringLiteral("modif"), 1},
                {QStringLiteral("percord"), 20.0},
                {QStringLiteral("perceff"), 20.0},
                {QStringLiteral("percprimo"), 100.0},
                {QStringLiteral("costo"), 5000.0},
                {QStringLiteral("dataacq"), QStringLiteral("2010-01-01")},
                {QStringLiteral("mesi"), 12.0},
                {QStringLiteral("contopatri"), QStringLiteral("101001")},
                {QStringLiteral("contocosto"), QStringLiteral("301001")},
                {QStringLiteral("contofondo"), QStringLiteral("201001")},
                {QStringLiteral("contoinde"), QStringLiteral("301002")},
                {QStringLiteral("valutabene"), 2}};
    }

    sc_cesp &cesp() { return *dynamic_cast<sc_cesp *>(c_.get()); }
    sc_movcesp &piano() { return *dynamic_cast<sc_movcesp *>(p_.get()); }
    // The first value of a query on the company.
    int conta(const char *sql, const QVariantList &valori = {}) { return amb.leggi(QString::fromLatin1(sql), valori).toInt(); }

    AmbienteAzienda amb;
    std::unique_ptr<CursoreVista> vc;
    std::unique_ptr<CursoreVista> vp;

private:
    std::unique_ptr<supercursor> c_;
    std::unique_ptr<supercursor> p_;
    Matrice valute_;
};

} // namespace tavrin::test
