#pragma once
#include <QObject>
#include <QString>
#include <QVariant>

namespace tavrin {

// The formatting helpers the layouts' expressions call. The sandbox wraps each method in a
// plain function, so the object itself stays out of the expressions' reach.
class AiutiReport : public QObject {
    Q_OBJECT
public:
    explicit AiutiReport(int valutacur) : valutacur_(valutacur) {}
    Q_INVOKABLE QString lire(double valore) const;
    Q_INVOKABLE QString euro(double valore) const;
    Q_INVOKABLE QString importo(double valore) const;
    Q_INVOKABLE QString data(const QVariant &valore) const;
    Q_INVOKABLE QString numero(double valore, int decimali) const;

private:
    int valutacur_;
};

// The helper `numero`: a number in the picture "numero:" with its decimals (0 to 9).
QString numeroReport(double valore, int decimali, int valutacur);

} // namespace tavrin
