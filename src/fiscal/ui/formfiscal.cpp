#include "fiscal/ui/formfiscal.h"
#include "fiscal/core/stampefiscali.h"
#include "fiscal/ui/cd_codni.h"
#include "fiscal/ui/cd_expcf.h"
#include "fiscal/ui/cd_spesom.h"
#include "fiscal/ui/comuniva.h"
#include "fiscal/ui/intesreg.h"
#include "fiscal/ui/stampaelencoclifo.h"
#include "fiscal/ui/stampfis.h"
#include "frame/core/risultato.h"
#include "frame/ui/parametriform.h"
#include "frame/ui/registroform.h"

namespace tavrin {

void registraFormFiscal()
{
    registraForm(QStringLiteral("STAMPFIS"), [](const QVariantList &) { return new STAMPFIS; });
    // The register code; the answer is the heading and the first sheet's number.
    registraForm(QStringLiteral("INTESREG"), [](const QVariantList &a) {
        return new INTESREG(parametriForm<ParametriIntestazioneRegistro>(a).codice);
    });
    // Whether the year is of a cash kind; the answer is the choice (1 chronological, 2 journal book).
    registraForm(QStringLiteral("CD_GIORNALE"),
                 [](const QVariantList &a) { return new CD_GIORNALE(parametriForm<ParametriGiornale>(a).cassa); });
    registraForm(QStringLiteral("PAG_DA"), [](const QVariantList &) { return new PAG_DA; });
    registraForm(QStringLiteral("CD_SPESOM"), [](const QVariantList &) { return new CD_SPESOM; });
    // The list of the service prints starts from its set-up, whose answer is the format chosen.
    registraImpostazioneElenco([](QWidget *) { return chiediFormatoElenco(); });
    registraForm(QStringLiteral("CD_EXPCF"), [](const QVariantList &) { return new CD_EXPCF; });
    // The settings cursor and, in export mode, the header cursor of the list file, both kept by
    // the caller; without the settings cursor nothing opens.
    registraForm(QStringLiteral("CD_CODNI"), [](const QVariantList &a) -> finestra_base * {
        auto *impostazioni = a.value(0).value<Risultato *>();
        return impostazioni ? new CD_CODNI(*impostazioni, a.value(1).value<Risultato *>()) : nullptr;
    });
    // The figures of the annual communication, kept by the caller.
    registraForm(QStringLiteral("COMUNIVA"),
                 [](const QVariantList &a) { return new COMUNIVA(parametriForm<ParametriComunicazioneIva>(a).figure); });
}

std::optional<IntestazioneScelta> chiediIntestazioneRegistro(int codice)
{
    const QVariantList risposta = apriFormCon(QStringLiteral("INTESREG"), ParametriIntestazioneRegistro{.codice = codice}, true).toList();
    if (risposta.size() < 2 || risposta.value(0).toString().isEmpty())
        return std::nullopt;
    return IntestazioneScelta{risposta.value(0).toString(), risposta.value(1).toInt()};
}

std::optional<int> chiediPaginaIniziale()
{
    const QString pagina = apriForm(QStringLiteral("PAG_DA"), {}, true).toString();
    if (pagina.isEmpty())
        return std::nullopt;
    return numeroIniziale(pagina);
}

SceltaGiornale chiediGiornale()
{
    switch (apriFormCon(QStringLiteral("CD_GIORNALE"), ParametriGiornale{.cassa = true}, true).toInt()) {
    case 1: return SceltaGiornale::Cronologico;
    case 2: return SceltaGiornale::Giornale;
    default: return SceltaGiornale::Annullata;
    }
}

bool rivediComunicazione(Risultato &figure)
{
    return apriFormCon(QStringLiteral("COMUNIVA"), ParametriComunicazioneIva{.figure = &figure}, true).toBool();
}

int chiediFormatoElenco() { return apriForm(QStringLiteral("CD_SPESOM"), {}, true).toInt(); }

} // namespace tavrin
