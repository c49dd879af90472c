#include "frame/core/defvista.h"
#include "frame/core/globali.h"

#include <QHash>

namespace tavrin {

namespace {
struct Registro {
    QList<DefVista> viste;
    QHash<QString, int> perNome;
};
Registro &registro()
{
    static Registro r;
    return r;
}
} // namespace

void registraVista(const DefVista &vista)
{
    Registro &r = registro();
    const QString chiave = vista.nome.toUpper();
    if (const auto it = r.perNome.constFind(chiave); it != r.perNome.cend()) {
        r.viste[*it] = vista;
        return;
    }
    r.perNome.insert(chiave, int(r.viste.size()));
    r.viste.append(vista);
}

const DefVista *trovaVista(const QString &nome)
{
    const Registro &r = registro();
    const auto it = r.perNome.constFind(nome.toUpper());
    return it == r.perNome.cend() ? nullptr : &r.viste.at(*it);
}

QList<DefVista> elencoViste() { return registro().viste; }

QVariant valoreGlobals(const QString &p)
{
    const Globals &g = globals;
    if (p == QLatin1String("ute_id_utente")) return g.ute_id_utente;
    if (p == QLatin1String("pconti_id")) return g.pconti_id;
    if (p == QLatin1String("id_anno")) return g.id_anno;
    if (p == QLatin1String("conteser_anno")) return g.conteser_anno;
    if (p == QLatin1String("conteser_conto")) return g.conteser_conto;
    if (p == QLatin1String("id_caumovi")) return g.id_caumovi;
    if (p == QLatin1String("id_partcapo")) return g.id_partcapo;
    if (p == QLatin1String("id_partmovi")) return g.id_partmovi;
    if (p == QLatin1String("id_codclifo")) return g.id_codclifo;
    if (p == QLatin1String("id_natclifo")) return g.id_natclifo;
    if (p == QLatin1String("id_benimov")) return g.id_benimov;
    if (p == QLatin1String("scad_id")) return g.scad_id;
    if (p == QLatin1String("econricl_id")) return g.econricl_id;
    if (p == QLatin1String("partricl_id")) return g.partricl_id;
    if (p == QLatin1String("cespite_id")) return g.cespite_id;
    return QVariant();
}

} // namespace tavrin
