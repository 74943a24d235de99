#pragma once
#include <QObject>

class QLineEdit;
class QWidget;

// Text boxes that select their whole text when they take the focus, so what is typed replaces it.
class SelectOnFocus : public QObject {
    Q_OBJECT
public:
    // One box, or (for a window or frame) every text box inside it at the time of the call,
    // editable drop-down lists included.
    static void install(QLineEdit* edit);
    static void installInside(QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    static SelectOnFocus* of(QWidget* owner);
};
