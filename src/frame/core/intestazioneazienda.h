#pragma once
#include <QString>

namespace tavrin {

class datigen;

// The layouts in which the prints head their pages with the firm's identity (lines are
// separated by a carriage return, as the report's heading field takes them).
enum class FormatoIntestazione {
    // One line: name, street, "postcode town province", "P.IVA: " and the VAT number, "C.F: "
    // and the fiscal code, each part trimmed and joined by " - ", the empty parts left out
    // (the assets register).
    Riga,
    // Four lines, the last three indented by six blanks: name, street, "postcode town province",
    // "P.IVA:  " and the VAT number, five blanks, "C.F:  " and the fiscal code; every part
    // trimmed (the withholding certificates and the statements).
    Certificato,
    // Three lines: name, street, "postcode town"; every part trimmed (the balance sheet).
    Indirizzo,
    // The line under the name in the fiscal prints: "street postcode town P.IVA: … CF: …", the
    // parts as stored.
    Fiscale,
    // Name, " CF: ", " P.IVA: ", then a line "Sede: street, postcode-town", the parts as stored
    // (the suspended revenues and costs).
    Sede,
    // The stamp-duty pages: name, place and date of birth or incorporation, seat on two lines
    // (the second indented by six blanks) and the activity code, the parts as stored.
    Vidimazione,
};

// The firm's heading of the general data `dati` in the layout asked for.
QString intestazioneAzienda(const datigen &dati, FormatoIntestazione formato);

} // namespace tavrin
