#pragma once
#include "frame/core/risultato.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace tavrin {

// A field's value brought to the C++ type of a record's member: numbers, logicals, texts, and
// dates from a QDate or from their stored "yyyy-mm-dd" text.
template <typename T> T comeValore(const QVariant &v);
template <> inline int comeValore<int>(const QVariant &v) { return v.toInt(); }
template <> inline bool comeValore<bool>(const QVariant &v) { return v.toBool(); }
template <> inline double comeValore<double>(const QVariant &v) { return v.toDouble(); }
template <> inline QString comeValore<QString>(const QVariant &v) { return v.toString(); }
template <> inline QDate comeValore<QDate>(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QDate ? v.toDate() : dataDaTesto(v.toString());
}

} // namespace tavrin
