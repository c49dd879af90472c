#pragma once
#include <QDate>
#include <QString>

// The period of the service prints.

namespace tavrin {

// The message of a period that the prints refuse.
extern const QString MSG_PERIODO_ERRATO;

// True when both dates lie inside the year (first and last day included) and the start is not
// after the end. An empty date lies outside every year.
bool periodoValido(const QDate &da, const QDate &a, const QDate &inizio, const QDate &fine);

// True when the period is the whole year: it starts on or before the first day and ends on or
// after the last.
bool periodoIntero(const QDate &da, const QDate &a, const QDate &inizio, const QDate &fine);

} // namespace tavrin
