#pragma once
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tavrin {

// The program's arrays. A one-dimensional array is a list of values, a two-dimensional one a
// list of rows. Indexes in C++ start at 0; the routines below keep the numbering of the
// program's interface where a number crosses it: a column argument counts from 1, and a found
// row is reported counting from 1, 0 meaning none.
using Vettore = QVariantList;
using Matrice = QList<QVariantList>;

// Several values handed back at once by a picker (the town lookup: name, postcode, province).
extern Vettore gamultireturn;

// A new name of 10 characters, "_" and nine capital letters or digits, never returned before
// during the run: the alias of every temporary cursor and the name of temporary files.
QString NomeUnico();

// The workstation's network identity, each part trimmed.
QString NetUserName();
QString NetComputerName();

// Replaces every "#1" of the text with the first value, then every "#2" with the second, and so on
// up to "#5", only for the values given; placeholders without a value stay. Returns the result
// and, when a variable is passed, leaves it there too.
QString SostituisciStringa(QString &testo, const QStringList &valori);
QString SostituisciStringa(const QString &testo, const QStringList &valori);

// Splits the text at every separator into the array, which is resized to the number of pieces.
// Pieces are not trimmed; empty pieces are kept. A blank text returns 0 and leaves the array as
// it was. Returns the number of pieces.
int StringToArray(const QString &testo, Vettore &array, QChar separatore = u',');

// Resizes a one-dimensional array to the given number of elements, dropping the ones past it.
// A new element number i (counting from 1) is set by letter i of the type letters: "C" an empty
// text, "N" 0, "D" the empty date, any other letter (or none) false. Returns new minus old count.
int DimArray_Righe(Vettore &array, int righe, const QString &tipi = QString());
// Gives every row of a two-dimensional array the given number of columns, with the same letters
// for the cells of a new column number j. Returns new minus old number of columns.
int DimArray_Colonne(Matrice &array, int colonne, const QString &tipi = QString());

// The first row (counting from 1) whose element in the column (counting from 1) equals the
// value exactly: texts in length and content, trailing blanks included; numbers by value. For a
// one-dimensional array the elements themselves are compared and the column is ignored.
// 0 when nothing matches.
int CercaElementoArray(const Matrice &array, int colonna, const QVariant &valore);
int CercaElementoArray(const Vettore &array, int colonna, const QVariant &valore);
int CercaElementoArray(const QStringList &array, int colonna, const QString &valore);

// True when every character of the trimmed text is a digit 0 to 9; an empty or blank text is true.
bool ctrlnum(const QString &testo);

// Sets every start-mode flag of arraybutfondo to false.
void PulisciButFondo();

// True for the movement key codes: 13 Enter, 9 Tab, 5 Up, 24 Down, 4 Right, 19 Left.
bool TastoMovimentoPuro(int codice);

// Empties gamultireturn and gives it the number of elements, all false.
void AllocaMultiReturn(int quanti);

} // namespace tavrin
