/*
 * Turns a JSON report layout into a LayoutReport, refusing the file at the first mistake it finds.
 * Loading goes from the outside in: caricaLayout reads the page and the default font first,
 * because bands are then measured against the printable area and elements start from that font.
 * The nested readers pass their JSON object to a Lettore, which checks keys and types and words
 * the messages. A reader that answers false has already filled errore, and its callers pass both
 * up unchanged. Apart from this path, two small functions read just the "user" text and split it
 * into values.
 */
#include "frame/report/layoutreport.h"
#include "frame/core/stringhe.h"
#include "frame/core/utilita.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace tavrin {

// The style itself is the cache key, compared field by field, and the lambda runs just when no
// equal style was made yet on this thread. A new field that changes the look must therefore be a
// member of CarattereReport and be applied here as well.
QFont CarattereReport::font() const
{
    // A report has a handful of styles and paints thousands of texts with them.
    return perStile<QFont>(*this, [this] {
        QFont f(famiglia);
        f.setPointSizeF(punti);
        f.setBold(grassetto);
        f.setItalic(corsivo);
        f.setUnderline(sottolineato);
        // A letter spacing, however small, keeps the shaper from joining "fi", "ff", "ffi" into
        // ligature glyphs: the text layer of a PDF then holds the letters themselves, so a search
        // of the document finds "Affitto" and "Codice fiscale".
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.02);
        // Hinting fits glyphs to the pixel grid of one device; without it, text widths stay in
        // proportion from one resolution to another.
        f.setHintingPreference(QFont::PreferNoHinting);
        return f;
    });
}

QSizeF LayoutReport::areaStampabile() const
{
    // QPageSize gives the upright sheet, so a landscape page is turned before the margins come
    // off, and left and right refer to the page as it is read. A4 with margins of 10 gives 190 x
    // 277 mm upright and 277 x 190 mm turned.
    QSizeF pagina = QPageSize(formato).size(QPageSize::Millimeter);
    if (orientamento == QPageLayout::Landscape)
        pagina.transpose();
    return QSizeF(pagina.width() - margini.left() - margini.right(),
                  pagina.height() - margini.top() - margini.bottom());
}

QPageLayout LayoutReport::impaginazione() const
{
    // The unit must be stated: QPageLayout takes margins as points by default, and 10 would then
    // mean about 3.5 mm.
    return QPageLayout(QPageSize(formato), orientamento, margini, QPageLayout::Millimeter);
}

namespace {

// Reads one JSON object of the layout, refusing keys it does not know, so a misspelt key is an
// error rather than a silently ignored setting.
class Lettore {
public:
    // The value readers share one contract. A missing optional key answers true and leaves the
    // output as it was, so callers put the default there beforehand. A JSON null counts as present
    // and is refused for its type. As each reader writes errore just when it answers false, calls
    // can be chained with && and the first message survives.
    Lettore(const QJsonObject &o, const QString &dove) : o_(o), dove_(dove) {}

    bool chiavi(std::initializer_list<const char *> note, QString &errore) const
    {
        // Stops at the first unknown key. Callers run this before reading values, so a misspelt
        // required key is reported as unknown and not as missing.
        QSet<QString> ammesse;
        for (const char *k : note)
            ammesse.insert(QString::fromLatin1(k));
        for (auto it = o_.begin(); it != o_.end(); ++it)
            if (!ammesse.contains(it.key())) {
                errore = dove_ + QStringLiteral(": chiave sconosciuta \"") + it.key() + QLatin1Char('"');
                return false;
            }
        return true;
    }
    bool testo(const char *k, QString &v, QString &errore, bool obbligatorio = false) const
    {
        const QJsonValue j = o_.value(QLatin1String(k));
        if (j.isUndefined()) {
            if (obbligatorio)
                errore = manca(k);
            // Absent is a success unless the key is required, and v still holds the caller's
            // default.
            return !obbligatorio;
        }
        if (!j.isString()) {
            errore = dove_ + QStringLiteral(": \"") + QLatin1String(k) + QStringLiteral("\" deve essere un testo");
            return false;
        }
        v = j.toString();
        return true;
    }
    bool numero(const char *k, double &v, QString &errore, bool obbligatorio = false, double minimo = 0) const
    {
        const QJsonValue j = o_.value(QLatin1String(k));
        if (j.isUndefined()) {
            if (obbligatorio)
                errore = manca(k);
            return !obbligatorio;
        }
        // The minimum is inclusive. With the default of 0, negative positions, sizes and margins
        // never get past this point.
        if (!j.isDouble() || j.toDouble() < minimo) {
            errore = dove_ + QStringLiteral(": \"") + QLatin1String(k) +
                     QStringLiteral("\" deve essere un numero non minore di ") + QString::number(minimo);
            return false;
        }
        v = j.toDouble();
        return true;
    }
    bool logico(const char *k, bool &v, QString &errore) const
    {
        const QJsonValue j = o_.value(QLatin1String(k));
        if (j.isUndefined())
            return true;
        if (!j.isBool()) {
            errore = dove_ + QStringLiteral(": \"") + QLatin1String(k) + QStringLiteral("\" deve essere true o false");
            return false;
        }
        v = j.toBool();
        return true;
    }
    // An optional nested object; false with an error when present and not an object.
    bool oggetto(const char *k, QJsonObject &v, bool &presente, QString &errore) const
    {
        const QJsonValue j = o_.value(QLatin1String(k));
        // presente lets the caller tell a missing object from an empty one, since v is left alone
        // when the key is missing and may still hold an earlier object.
        presente = !j.isUndefined();
        if (!presente)
            return true;
        if (!j.isObject()) {
            errore = dove_ + QStringLiteral(": \"") + QLatin1String(k) + QStringLiteral("\" deve essere un oggetto");
            return false;
        }
        v = j.toObject();
        return true;
    }
    bool lista(const char *k, QJsonArray &v, QString &errore) const
    {
        const QJsonValue j = o_.value(QLatin1String(k));
        // The array keeps its old contents when the key is missing, so a caller that reuses one
        // must empty it first.
        if (j.isUndefined())
            return true;
        if (!j.isArray()) {
            errore = dove_ + QStringLiteral(": \"") + QLatin1String(k) + QStringLiteral("\" deve essere una lista");
            return false;
        }
        v = j.toArray();
        return true;
    }
    // Also called directly by the readers, for a value that is there but blank, so that both cases
    // give the same message.
    QString manca(const char *k) const
    {
        return dove_ + QStringLiteral(": manca \"") + QLatin1String(k) + QLatin1Char('"');
    }
    const QString &dove() const { return dove_; }

private:
    QJsonObject o_;
    QString dove_;
};

// Overrides just the fields named in the object. The caller fills c with the style to inherit:
// with 9 points inherited, {"grassetto": true} gives 9 points bold. Sizes under 1 point are
// refused.
bool leggiCarattere(const QJsonObject &o, const QString &dove, CarattereReport &c, QString &errore)
{
    Lettore l(o, dove + QStringLiteral(", carattere"));
    return l.chiavi({"famiglia", "punti", "grassetto", "corsivo", "sottolineato"}, errore) &&
           l.testo("famiglia", c.famiglia, errore) && l.numero("punti", c.punti, errore, false, 1) &&
           l.logico("grassetto", c.grassetto, errore) && l.logico("corsivo", c.corsivo, errore) &&
           l.logico("sottolineato", c.sottolineato, errore);
}

bool identificatore(const QString &nome)
{
    // Accepts "conto_2" but not "2conto", "conto 2", an accented letter or an empty text.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(nome).hasMatch();
}

// Finds a picture by bare file name: beside the layout, then in the bitmaps folder.
QString trovaImmagine(const QString &nome, const QString &cartellaLayout)
{
    // The order of the folders is the priority: a picture beside the layout hides one of the same
    // name in the shared folder.
    for (const QString &cartella : {cartellaLayout, cartellaShare() + QStringLiteral("/bitmaps")}) {
        const QDir d(cartella);
        // QDir::Files leaves out a folder that happens to bear the picture's name.
        const QStringList trovati = d.entryList({nome}, QDir::Files);
        if (!trovati.isEmpty())
            return d.absoluteFilePath(trovati.first());
    }
    // An empty path means not found; the caller turns it into an error.
    return QString();
}

// What the band and element readers need from the layout around them. The layout is held by
// reference and must outlive this, while area is a copy: it has to be built after the page is
// read, or bands would be checked against the wrong size.
struct Contesto {
    const LayoutReport &layout;
    QString cartella;
    QSizeF area;
};

bool leggiElemento(const QJsonValue &v, const QString &banda, int indice, double altezzaBanda,
                   const Contesto &ctx, ElementoReport &e, QString &errore)
{
    // Messages count from 1, so index 2 of the detail band reads "dettaglio, elemento 3" until a
    // name is found.
    QString dove = QStringLiteral("%1, elemento %2").arg(banda).arg(indice + 1);
    if (!v.isObject()) {
        errore = dove + QStringLiteral(": deve essere un oggetto");
        return false;
    }
    const QJsonObject o = v.toObject();
    // The name is looked up before any check, so that even an unknown key is reported under it. A
    // "nome" that is not a text keeps the numbered form here and is refused below.
    if (o.value(QLatin1String("nome")).isString())
        dove = QStringLiteral("%1, elemento \"%2\"").arg(banda, o.value(QLatin1String("nome")).toString());
    e.nome = dove;
    Lettore l(o, dove);
    if (!l.chiavi({"tipo", "nome", "x", "y", "larghezza", "altezza", "testo", "espressione", "formato", "zerovuoto",
                   "allineamento", "acapo", "allunga", "eccedenza", "carattere", "stampaquando", "spessore", "file"},
                  errore))
        return false;
    QString tipo, allinea = QStringLiteral("sinistra"), file, nome, eccedenza;
    if (!l.testo("tipo", tipo, errore, true) || !l.testo("nome", nome, errore))
        return false;
    static const QMap<QString, TipoElemento> tipi{{QStringLiteral("testo"), TipoElemento::Testo},
                                                  {QStringLiteral("campo"), TipoElemento::Campo},
                                                  {QStringLiteral("linea"), TipoElemento::Linea},
                                                  {QStringLiteral("riquadro"), TipoElemento::Riquadro},
                                                  {QStringLiteral("immagine"), TipoElemento::Immagine}};
    if (!tipi.contains(tipo)) {
        errore = dove + QStringLiteral(": tipo \"") + tipo +
                 QStringLiteral("\" sconosciuto (testo, campo, linea, riquadro, immagine)");
        return false;
    }
    e.tipo = tipi.value(tipo);
    double x = 0, y = 0, w = 0, h = 0;
    // A line may leave out width or height, which then stay 0: a horizontal line has no height, a
    // vertical one no width. The other types must give both.
    const bool serveAltezza = e.tipo != TipoElemento::Linea;
    if (!l.numero("x", x, errore, true) || !l.numero("y", y, errore, true) ||
        !l.numero("larghezza", w, errore, e.tipo != TipoElemento::Linea) ||
        !l.numero("altezza", h, errore, serveAltezza))
        return false;
    e.posizione = QRectF(x, y, w, h);
    // Absorbs the rounding of decimal millimetres. In a printable width of 190 mm, x 150 with
    // width 40 fits exactly, and a sum of 190.005 still passes, while 190.02 is refused.
    constexpr double tolleranza = 0.01;
    if (x + w > ctx.area.width() + tolleranza || y + h > altezzaBanda + tolleranza) {
        errore = dove + QStringLiteral(": esce dalla banda (banda alta %1 mm, area larga %2 mm)")
                            .arg(altezzaBanda)
                            .arg(ctx.area.width());
        return false;
    }
    // The layout's font is copied in before the element's own "carattere" is read, so the fields
    // not written there are inherited.
    e.carattere = ctx.layout.carattere;
    QJsonObject car;
    bool haCarattere = false;
    if (!l.testo("testo", e.testo, errore) || !l.testo("espressione", e.espressione, errore) ||
        !l.testo("formato", e.formato, errore) || !l.logico("zerovuoto", e.zerovuoto, errore) ||
        !l.testo("allineamento", allinea, errore) || !l.logico("acapo", e.acapo, errore) ||
        !l.logico("allunga", e.allunga, errore) || !l.oggetto("carattere", car, haCarattere, errore) ||
        !l.testo("stampaquando", e.stampaquando, errore) || !l.numero("spessore", e.spessore, errore) ||
        !l.testo("file", file, errore) || !l.testo("eccedenza", eccedenza, errore))
        return false;
    if (haCarattere && !leggiCarattere(car, dove, e.carattere, errore))
        return false;
    // Needs both flags read, since either may come first in the file. Growing makes sense just for
    // text that wraps, as a one-line text never needs more height.
    if (e.allunga && !e.acapo) {
        errore = dove + QStringLiteral(": \"allunga\" vale solo con \"acapo\"");
        return false;
    }
    if (allinea == QLatin1String("sinistra"))
        e.allineamento = Allineamento::Sinistra;
    else if (allinea == QLatin1String("centro"))
        e.allineamento = Allineamento::Centro;
    else if (allinea == QLatin1String("destra"))
        e.allineamento = Allineamento::Destra;
    else {
        errore = dove + QStringLiteral(": allineamento \"") + allinea +
                 QStringLiteral("\" sconosciuto (sinistra, centro, destra)");
        return false;
    }
    // Checked here and not as a required key, because the need depends on the type; a text of
    // spaces counts as missing too.
    if (e.tipo == TipoElemento::Campo && e.espressione.trimmed().isEmpty()) {
        errore = l.manca("espressione");
        return false;
    }
    if (e.tipo == TipoElemento::Campo) {
        // The empty first choice admits a field without a format. "numero" may carry one digit, so
        // "numero:2" passes and "numero:12" does not.
        static const QRegularExpression picture(
            QStringLiteral("^(|testo|maiuscolo|lire|euro|importo|data|numero(:[0-9])?)$"));
        if (!picture.match(e.formato).hasMatch()) {
            errore = dove + QStringLiteral(": formato \"") + e.formato +
                     QStringLiteral("\" sconosciuto (testo, maiuscolo, lire, euro, importo, data, numero, numero:N)");
            return false;
        }
    }
    // Formats whose values are numbers, for the default below. "data" is not among them.
    static const QRegularExpression numerico(QStringLiteral("^(lire|euro|importo|numero(:[0-9])?)$"));
    // Without a choice in the file, an amount is printed whole, since a shortened number could be
    // read as another number. "euro" aligned left gives Intera, "data" aligned left gives Puntini,
    // and "data" aligned right gives Intera.
    if (eccedenza.isEmpty())
        e.eccedenza = numerico.match(e.formato).hasMatch() || e.allineamento == Allineamento::Destra
                          ? Eccedenza::Intera
                          : Eccedenza::Puntini;
    else if (eccedenza == QLatin1String("puntini"))
        e.eccedenza = Eccedenza::Puntini;
    else if (eccedenza == QLatin1String("intera"))
        e.eccedenza = Eccedenza::Intera;
    else {
        errore = dove + QStringLiteral(": eccedenza \"") + eccedenza +
                 QStringLiteral("\" sconosciuta (puntini, intera)");
        return false;
    }
    if (e.tipo == TipoElemento::Immagine) {
        if (file.isEmpty()) {
            errore = l.manca("file");
            return false;
        }
        // The name is looked up in the two known folders, so anything that could lead elsewhere is
        // refused: "loghi/a.png", "..\a.png", and names that start with a dot.
        if (file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\')) || file.startsWith(QLatin1Char('.'))) {
            errore = dove + QStringLiteral(": il file \"") + file +
                     QStringLiteral("\" deve essere un nome senza cartella");
            return false;
        }
        // Resolved while loading, so a missing picture stops the layout here and not halfway
        // through a print.
        e.immagine = trovaImmagine(file, ctx.cartella);
        if (e.immagine.isEmpty()) {
            errore = dove + QStringLiteral(": immagine \"") + file + QStringLiteral("\" non trovata");
            return false;
        }
    }
    return true;
}

bool leggiBanda(const QJsonObject &radice, const char *chiave, const QString &nome, const Contesto &ctx,
                BandaReport &b, QString &errore)
{
    const QJsonValue v = radice.value(QLatin1String(chiave));
    // Set even for a band the file leaves out. Such a band is no error: it keeps presente false
    // and height 0, which the height sums in caricaLayout rely on.
    b.nome = nome;
    if (v.isUndefined())
        return true;
    if (!v.isObject()) {
        errore = nome + QStringLiteral(": deve essere un oggetto");
        return false;
    }
    Lettore l(v.toObject(), nome);
    QJsonArray elementi;
    if (!l.chiavi({"altezza", "stampaquando", "spazio", "elementi"}, errore) ||
        !l.numero("altezza", b.altezza, errore, true) || !l.testo("stampaquando", b.stampaquando, errore) ||
        !l.testo("spazio", b.spazio, errore) ||
        !l.lista("elementi", elementi, errore))
        return false;
    // Comes before the elements, which are then checked against this height.
    if (b.altezza > ctx.area.height()) {
        errore = nome + QStringLiteral(": è più alta dell'area stampabile della pagina");
        return false;
    }
    b.presente = true;
    for (int i = 0; i < elementi.size(); ++i) {
        ElementoReport e;
        if (!leggiElemento(elementi.at(i), nome, i, b.altezza, ctx, e, errore))
            return false;
        b.elementi.append(e);
    }
    return true;
}

bool leggiPagina(const QJsonObject &o, LayoutReport &layout, QString &errore)
{
    Lettore l(o, QStringLiteral("pagina"));
    // These defaults go through the same lookups as values from the file, so a missing key and its
    // written default end alike.
    QString formato = QStringLiteral("A4"), orientamento = QStringLiteral("verticale");
    QJsonObject margini;
    bool haMargini = false;
    if (!l.chiavi({"formato", "orientamento", "margini"}, errore) || !l.testo("formato", formato, errore) ||
        !l.testo("orientamento", orientamento, errore) || !l.oggetto("margini", margini, haMargini, errore))
        return false;
    static const QMap<QString, QPageSize::PageSizeId> formati{
        {QStringLiteral("A3"), QPageSize::A3}, {QStringLiteral("A4"), QPageSize::A4},
        {QStringLiteral("A5"), QPageSize::A5}, {QStringLiteral("Letter"), QPageSize::Letter},
        {QStringLiteral("Legal"), QPageSize::Legal}};
    if (!formati.contains(formato)) {
        errore = QStringLiteral("pagina: formato \"") + formato + QStringLiteral("\" sconosciuto (A3, A4, A5, Letter, Legal)");
        return false;
    }
    layout.formato = formati.value(formato);
    if (orientamento == QLatin1String("verticale"))
        layout.orientamento = QPageLayout::Portrait;
    else if (orientamento == QLatin1String("orizzontale"))
        layout.orientamento = QPageLayout::Landscape;
    else {
        errore = QStringLiteral("pagina: orientamento \"") + orientamento +
                 QStringLiteral("\" sconosciuto (verticale, orizzontale)");
        return false;
    }
    if (haMargini) {
        Lettore m(margini, QStringLiteral("pagina, margini"));
        // Starts from the margins already in the layout, so a partial object changes just the
        // sides it names: {"sinistro": 20} gives 20, 10, 10, 10.
        double s = layout.margini.left(), a = layout.margini.top(), d = layout.margini.right(),
               b = layout.margini.bottom();
        if (!m.chiavi({"sinistro", "alto", "destro", "basso"}, errore) || !m.numero("sinistro", s, errore) ||
            !m.numero("alto", a, errore) || !m.numero("destro", d, errore) || !m.numero("basso", b, errore))
            return false;
        layout.margini = QMarginsF(s, a, d, b);
    }
    // Measured last, as it depends on format, orientation and margins together. A5 upright is 148
    // mm wide, so side margins of 80 each leave -12 and are refused.
    const QSizeF area = layout.areaStampabile();
    if (area.width() <= 0 || area.height() <= 0) {
        errore = QStringLiteral("pagina: i margini non lasciano spazio per la stampa");
        return false;
    }
    return true;
}

// The part that totals and groups have in common. It does not check for unknown keys, because the
// two allow different ones; the object is handed back so that the caller can do it.
bool leggiNomeEspressione(const QJsonValue &v, const QString &dove, QString &nome, QString &espressione,
                          QJsonObject &oggetto, QString &errore)
{
    if (!v.isObject()) {
        errore = dove + QStringLiteral(": deve essere un oggetto");
        return false;
    }
    oggetto = v.toObject();
    Lettore l(oggetto, dove);
    if (!l.testo("nome", nome, errore, true) || !l.testo("espressione", espressione, errore, true))
        return false;
    if (!identificatore(nome)) {
        errore = dove + QStringLiteral(": il nome \"") + nome +
                 QStringLiteral("\" deve essere fatto di lettere, cifre e \"_\"");
        return false;
    }
    // A required key may still hold an empty or blank text, which is treated as missing.
    if (espressione.trimmed().isEmpty()) {
        errore = l.manca("espressione");
        return false;
    }
    return true;
}

} // namespace

bool caricaLayout(const QString &file, LayoutReport &layout, QString &errore)
{
    // Starts from the defaults, so nothing is left from an earlier load. After a false answer the
    // layout is filled up to the point of the error and should not be used.
    layout = LayoutReport();
    layout.file = QFileInfo(file).absoluteFilePath();
    layout.nome = QFileInfo(file).completeBaseName();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        errore = QStringLiteral("il file non si può leggere (") + f.errorString() + QLatin1Char(')');
        return false;
    }
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
    if (pe.error != QJsonParseError::NoError) {
        errore = QStringLiteral("il file non è JSON valido (") + pe.errorString() +
                 QStringLiteral(", carattere ") + QString::number(pe.offset) + QLatin1Char(')');
        return false;
    }
    // A JSON array is valid JSON and passes the parser, so the kind of the root needs its own
    // check.
    if (!doc.isObject()) {
        errore = QStringLiteral("il file deve contenere un oggetto JSON");
        return false;
    }
    const QJsonObject radice = doc.object();
    Lettore l(radice, QStringLiteral("formato"));
    if (!l.chiavi({"user", "pagina", "carattere", "primapagina", "totali", "gruppi", "titolo",
                   "intestazionepagina", "dettaglio", "piedepagina", "riepilogo"},
                  errore) ||
        !l.testo("user", layout.user, errore, true) || !l.testo("primapagina", layout.primapagina, errore))
        return false;
    QJsonObject o;
    bool presente = false;
    if (!l.oggetto("pagina", o, presente, errore) || (presente && !leggiPagina(o, layout, errore)))
        return false;
    if (!l.oggetto("carattere", o, presente, errore) ||
        (presente && !leggiCarattere(o, QStringLiteral("formato"), layout.carattere, errore)))
        return false;
    // A missing key keeps the default "1"; this catches a key written with a blank text.
    if (layout.primapagina.trimmed().isEmpty()) {
        errore = l.manca("primapagina");
        return false;
    }
    // Page and font must both be in the layout by now; the bands below are checked and styled
    // through this.
    const Contesto ctx{layout, QFileInfo(file).absolutePath(), layout.areaStampabile()};

    QJsonArray lista;
    QSet<QString> nomi;
    if (!l.lista("totali", lista, errore))
        return false;
    for (int i = 0; i < lista.size(); ++i) {
        TotaleReport t;
        const QString dove = QStringLiteral("totale %1").arg(i + 1);
        if (!leggiNomeEspressione(lista.at(i), dove, t.nome, t.espressione, o, errore) ||
            !Lettore(o, dove).chiavi({"nome", "espressione"}, errore))
            return false;
        // Names are compared with their case. "righe" is refused as if already taken, even when no
        // total in the file bears it.
        if (nomi.contains(t.nome) || t.nome == QLatin1String("righe")) {
            errore = dove + QStringLiteral(": il nome \"") + t.nome + QStringLiteral("\" è già usato");
            return false;
        }
        nomi.insert(t.nome);
        layout.totali.append(t);
    }
    // Without this, a file with totals and no "gruppi" would have its totals read again as groups.
    // The names are cleared too, so a group may share its name with a total.
    lista = QJsonArray();
    nomi.clear();
    if (!l.lista("gruppi", lista, errore))
        return false;
    for (int i = 0; i < lista.size(); ++i) {
        GruppoReport g;
        const QString dove = QStringLiteral("gruppo %1").arg(i + 1);
        if (!leggiNomeEspressione(lista.at(i), dove, g.nome, g.espressione, o, errore) ||
            !Lettore(o, dove).chiavi({"nome", "espressione", "intestazione", "piede"}, errore))
            return false;
        if (nomi.contains(g.nome)) {
            errore = dove + QStringLiteral(": il nome \"") + g.nome + QStringLiteral("\" è già usato");
            return false;
        }
        nomi.insert(g.nome);
        // The bands sit inside the group's own object, and the group's name goes into theirs, so a
        // message tells which group's header or footer is meant.
        if (!leggiBanda(o, "intestazione", QStringLiteral("intestazione del gruppo ") + g.nome, ctx,
                        g.intestazione, errore) ||
            !leggiBanda(o, "piede", QStringLiteral("piede del gruppo ") + g.nome, ctx, g.piede, errore))
            return false;
        layout.gruppi.append(g);
    }
    if (!leggiBanda(radice, "titolo", QStringLiteral("titolo"), ctx, layout.titolo, errore) ||
        !leggiBanda(radice, "intestazionepagina", QStringLiteral("intestazione di pagina"), ctx,
                    layout.intestazionePagina, errore) ||
        !leggiBanda(radice, "dettaglio", QStringLiteral("dettaglio"), ctx, layout.dettaglio, errore) ||
        !leggiBanda(radice, "piedepagina", QStringLiteral("piede di pagina"), ctx, layout.piedePagina, errore) ||
        !leggiBanda(radice, "riepilogo", QStringLiteral("riepilogo"), ctx, layout.riepilogo, errore))
        return false;
    // Every page must hold its header, its footer and at least the tallest band between them.
    const double fisse = layout.intestazionePagina.altezza + layout.piedePagina.altezza;
    // Bands left out count as 0. On a printable height of 277 mm, a 20 mm header and a 10 mm
    // footer leave 247 mm for the tallest of the others.
    double massima = std::max({layout.titolo.altezza, layout.dettaglio.altezza, layout.riepilogo.altezza});
    for (const GruppoReport &g : layout.gruppi)
        massima = std::max({massima, g.intestazione.altezza, g.piede.altezza});
    if (fisse + massima > ctx.area.height() + 0.01) {
        errore = QStringLiteral("pagina: intestazione e piede di pagina non lasciano spazio alle bande");
        return false;
    }
    return true;
}

// A light read that ignores the rest of the layout, so it can succeed on a file that caricaLayout
// refuses. user is written just on success.
bool leggiDichiarazione(const QString &file, QString &user)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    if (!doc.isObject())
        return false;
    const QJsonValue v = doc.object().value(QLatin1String("user"));
    if (!v.isString() || v.toString().isEmpty())
        return false;
    user = v.toString();
    return true;
}

QStringList valoriDichiarazione(const QString &user)
{
    Vettore valori;
    // Answered before the resizing, which would otherwise turn an empty declaration into five
    // empty values.
    if (StringToArray(user, valori) == 0)
        return {};
    DimArray_Righe(valori, 5, QStringLiteral("CCCCC"));
    QStringList testi;
    for (const QVariant &v : valori)
        testi.append(v.toString());
    return testi;
}

} // namespace tavrin
