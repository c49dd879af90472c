// The firm's heading in each layout of the prints, with a complete firm and with one that lacks
// its fiscal code and its street.
#include "frame/core/datigen.h"
#include "frame/core/intestazioneazienda.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

// Fills the fields that the layouts print. The tax code, street and birth date are the ones that
// senzaCodiceNeVia takes away again.
datigen completa()
{
    datigen d;
    // The trailing blank tests the trimming: the one-line layout must give "Studio Rossi - Via
    // Roma 1", with a single blank before the dash.
    d.denom = QStringLiteral("Studio Rossi ");
    d.via = QStringLiteral("Via Roma 1");
    d.cap = QStringLiteral("00100");
    d.citta = QStringLiteral("Roma");
    d.prov = QStringLiteral("RM");
    d.partiva = QStringLiteral("01234567890");
    d.codfisc = QStringLiteral("RSSMRA80A01H501U");
    d.luogo_nasc = QStringLiteral("Roma");
    d.data_nasc = QDate(1980, 1, 1);
    d.codattivita = QStringLiteral("691010");
    return d;
}

// Starts from the complete firm, so that the two expected texts of a layout differ just by the
// cleared fields.
datigen senzaCodiceNeVia()
{
    datigen d = completa();
    d.codfisc.clear();
    d.via.clear();
    // A null date must leave its label with nothing after it, as in the "vidimazione senza" case.
    d.data_nasc = QDate();
    return d;
}

TEST(IntestazioneAzienda, OgniFormato)
{
    // One layout applied to one firm; nome is printed when the comparison fails.
    struct Caso {
        const char *nome;
        datigen dati;
        FormatoIntestazione formato;
        const char *attesa;
    };
    // Each layout comes twice, with the complete firm and with the reduced one. Riga drops a
    // missing part together with its label and dash, so "C.F:" disappears. The other layouts keep
    // labels, blanks and line breaks in place: Indirizzo without a street still has two "\r" in a
    // row, and Sede still prints "Sede: , 00100-Roma". Lines are parted by a bare "\r", not "\n".
    const Caso casi[] = {
        {"riga", completa(), FormatoIntestazione::Riga,
         "Studio Rossi - Via Roma 1 - 00100 Roma RM - P.IVA: 01234567890 - C.F: RSSMRA80A01H501U"},
        {"riga senza", senzaCodiceNeVia(), FormatoIntestazione::Riga, "Studio Rossi - 00100 Roma RM - P.IVA: 01234567890"},
        {"certificato", completa(), FormatoIntestazione::Certificato,
         "Studio Rossi\r      Via Roma 1\r      00100 Roma RM\r      P.IVA:  01234567890     C.F:  RSSMRA80A01H501U"},
        {"certificato senza", senzaCodiceNeVia(), FormatoIntestazione::Certificato,
         "Studio Rossi\r      \r      00100 Roma RM\r      P.IVA:  01234567890     C.F:  "},
        {"indirizzo", completa(), FormatoIntestazione::Indirizzo, "Studio Rossi\rVia Roma 1\r00100 Roma"},
        {"indirizzo senza", senzaCodiceNeVia(), FormatoIntestazione::Indirizzo, "Studio Rossi\r\r00100 Roma"},
        {"fiscale", completa(), FormatoIntestazione::Fiscale,
         "Via Roma 1 00100 Roma P.IVA: 01234567890 CF: RSSMRA80A01H501U"},
        {"fiscale senza", senzaCodiceNeVia(), FormatoIntestazione::Fiscale, " 00100 Roma P.IVA: 01234567890 CF: "},
        {"sede", completa(), FormatoIntestazione::Sede,
         "Studio Rossi  CF: RSSMRA80A01H501U P.IVA: 01234567890\rSede: Via Roma 1, 00100-Roma"},
        {"sede senza", senzaCodiceNeVia(), FormatoIntestazione::Sede,
         "Studio Rossi  CF:  P.IVA: 01234567890\rSede: , 00100-Roma"},
        {"vidimazione", completa(), FormatoIntestazione::Vidimazione,
         "Studio Rossi \rLuogo di nascita/costituzione: Roma\rData di nascita/costituzione: 01-01-1980\r"
         "Sede: Via Roma 1\r      00100 Roma\rCodice Attività: 691010"},
        {"vidimazione senza", senzaCodiceNeVia(), FormatoIntestazione::Vidimazione,
         "Studio Rossi \rLuogo di nascita/costituzione: Roma\rData di nascita/costituzione: \r"
         "Sede: \r      00100 Roma\rCodice Attività: 691010"},
    };
    // The expected texts are read as UTF-8 because of the accented letter in "Codice Attività".
    for (const Caso &c : casi)
        EXPECT_EQ(intestazioneAzienda(c.dati, c.formato), QString::fromUtf8(c.attesa)) << c.nome;
}

// An empty firm leaves nothing but the fixed words: the one-line layout leaves out every part.
TEST(IntestazioneAzienda, AziendaVuota)
{
    const datigen vuota;
    EXPECT_EQ(intestazioneAzienda(vuota, FormatoIntestazione::Riga), QString());
    // The two line breaks and the blank between postcode and town are fixed text, so they remain
    // even when the fields around them are empty.
    EXPECT_EQ(intestazioneAzienda(vuota, FormatoIntestazione::Indirizzo), QStringLiteral("\r\r "));
}

} // namespace
} // namespace tavrin
