#pragma once
#include <QColor>
#include <QLabel>
#include <functional>

namespace tavrin {

// A label that works as a command button. It takes no focus, so pressing it leaves the focus
// (and a value being typed) where it was; the forms flush that value before they act.
class label_cmd : public QLabel {
    Q_OBJECT
public:
    explicit label_cmd(QWidget *parent = nullptr);
    label_cmd(const QString &nome, const QString &caption, QWidget *parent = nullptr);

    // The caption, shown with one blank before and one after it.
    void setcaption(const QString &caption);
    QString caption() const { return text(); }

    QColor hilitecolor{255, 255, 0};

    // The command's action: true when the command was carried out.
    void impostaAzione(std::function<bool()> azione) { azione_ = std::move(azione); }
    // The form's own click action, run instead of the action.
    void impostaClic(std::function<void()> clic) { clic_ = std::move(clic); }
    // Runs the click as a mouse click does.
    void clic();
    bool premuta() const { return premuta_; }

signals:
    void cliccata();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void mostraPremuta(bool si);

    std::function<bool()> azione_;
    std::function<void()> clic_;
    bool premuta_ = false;
};

} // namespace tavrin
