#pragma once
#include <QUrl>
#include <QWidget>
#include <functional>

class AppContext;

// The about window: a child window without frame, closed by a click anywhere or when another
// window becomes active.
class FrmCopyright : public QWidget {
    Q_OBJECT
public:
    FrmCopyright(AppContext& ctx, std::function<void(const QUrl&)> openUrl, QWidget* parent = nullptr);

    static QString creditLine();

Q_SIGNALS:
    void closeRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    AppContext& m_ctx;
    std::function<void(const QUrl&)> m_openUrl;
};
