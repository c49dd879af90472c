#pragma once
// The main of the report benchmarks: the offscreen platform unless another is set, the
// program's settings and strings, the layout checked, the benchmarks run and the summary printed.
#include "confronto.h"

#include "frame/core/impostazioni.h"
#include "frame/core/stringhe.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace confronto {

inline int avviaReport(int argc, char **argv, const QString &layout, const char *titolo)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    tavrin::applicaImpostazioni();
    QString errore;
    if (!tavrin::caricastringhe(tavrin::cartellaShare() + QStringLiteral("/stringhe.tsv"), errore)) {
        std::fprintf(stderr, "%s\n", qPrintable(errore));
        return 2;
    }
    if (!QFileInfo::exists(layout)) {
        std::fprintf(stderr, "layout del benchmark non trovato: %s\n", qPrintable(layout));
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return concludi(titolo);
}

} // namespace confronto
