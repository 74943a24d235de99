/*
 * A modal dialog that compacts a family's files and can first delete one's own records up to a
 * typed date. The constructor builds the widgets, and the date field is enabled only while the
 * delete box is checked. valider does the work: it refuses while other copies are at work,
 * normalises and confirms the date, then runs Exchange::compact under guarded and reports the
 * share of the files removed. usersAtWork is a public function that reads the access markers by
 * default and can be replaced before valider runs.
 */
#include "exchange/windows/FrmCompacter.h"

#include "exchange/Exchange.h"
#include "exchange/windows/ExchangeParts.h"
#include "frame/AccessMarkers.h"
#include "store/AppContext.h"
#include "store/Dates.h"
#include "ui/Pictures.h"
#include "ui/StoreErrors.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

FrmCompacter::FrmCompacter(AppContext& ctx, const ExchangeFamily& family, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_family(family) {
    setObjectName(family.compacterName);
    setWindowTitle(family.compactCaption);
    setWindowIcon(QIcon(QPixmap::fromImage(Pictures::get(QStringLiteral("backup"), 32))));
    setModal(true);
    // Captures ctx by reference, so the AppContext must outlive the dialog.
    usersAtWork = [&ctx] { return AccessMarkers::usersAtWork(ctx.dataFolder()); };

    m_delete = new QCheckBox(family.deleteCaption, this);
    m_delete->setObjectName(QStringLiteral("Check1_1"));
    // Prefilled with the cutoff that Exchange::proposedCutoff derives from today's text. The field
    // stays disabled until the delete box is toggled on through the connection made below.
    m_date = new QLineEdit(Exchange::proposedCutoff(ctx.todayText), this);
    m_date->setObjectName(QStringLiteral("LaDate"));
    m_date->setMaxLength(10);
    m_date->setAlignment(Qt::AlignCenter);
    // Wide enough for an eleven-character sample in the field's own font, plus 16 pixels of
    // margin.
    m_date->setFixedWidth(m_date->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    m_date->setEnabled(false);
    // Routes the field's events through eventFilter, which selects the whole date on focus.
    m_date->installEventFilter(this);
    m_compact = new QCheckBox(family.compactFilesCaption, this);
    m_compact->setObjectName(QStringLiteral("Check1_0"));
    m_compact->setChecked(true);
    connect(m_delete, &QCheckBox::toggled, m_date, &QLineEdit::setEnabled);

    const ExchangeParts::Buttons pair =
        ExchangeParts::buttons(this, QStringLiteral("&Valider"), QStringLiteral("Valider"),
                               QStringLiteral("&Fermer"), QStringLiteral("Abandonner"));
    m_valider = pair.ok;
    QPushButton* close = pair.cancel;
    connect(m_valider, &QPushButton::clicked, this, &FrmCompacter::valider);

    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(m_delete);
    dateRow->addWidget(m_date);
    dateRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_valider);
    buttons->addWidget(close);
    auto* column = new QVBoxLayout(this);
    column->addLayout(dateRow);
    column->addWidget(m_compact);
    column->addSpacing(12);
    column->addLayout(buttons);
    setFixedSize(sizeHint());
}

bool FrmCompacter::eventFilter(QObject* watched, QEvent* event) {
    // The whole date is selected as it takes the focus, ready to be typed over.
    if (watched == m_date && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_date, [this] { m_date->selectAll(); });
    // The event is never consumed, so the field still handles its own focus.
    return QDialog::eventFilter(watched, event);
}

void FrmCompacter::valider() {
    const bool compactFiles = m_compact->isChecked();
    // Without compaction atWork is fixed at 1, so the test below passes only when this copy holds
    // its marker (1 − 1 = 0). With compaction and three copies at work including this one: 3 − 1 =
    // 2 > 0, so the dialog refuses.
    const int atWork = compactFiles ? usersAtWork() : 1;
    if (atWork - (m_ctx.marker.held() ? 1 : 0) > 0) {
        m_ctx.AfficherMessage(133);
        return;
    }
    QString cutoff;
    if (m_delete->isChecked()) {
        // An empty result means the typed text is not a usable date. The dialog then shows a
        // message and returns focus to the field.
        const QString stored = Dates::stored(m_date->text());
        if (stored.isEmpty()) {
            m_ctx.AfficherMessage(200);
            m_date->setFocus();
            return;
        }
        // The field shows the date in its stored form before the question quotes it.
        m_date->setText(stored);
        // Any answer other than Yes leaves cutoff empty. The compaction still runs, just without
        // deleting anything.
        if (m_ctx.dialogs.question(Dialogs::Icon::Question, m_ctx.programTitle,
                                   m_ctx.TexteCatalogue(m_family.deleteQuestion, stored),
                                   true) == Dialogs::Answer::Yes)
            cutoff = stored;
    }
    Exchange::Compaction done;
    // When guarded reports a failure, the dialog stays open and shows no result.
    if (!guarded(m_ctx, [&] { done = Exchange::compact(m_ctx, m_family, cutoff, compactFiles, atWork); }))
        return;
    // A refusal from Exchange::compact shows the same message as the check above.
    if (done.refused) {
        m_ctx.AfficherMessage(133);
        return;
    }
    m_ctx.dialogs.message(
        Dialogs::Icon::Information, m_ctx.programTitle,
        m_ctx.TexteCatalogue(m_family.compactResult, Exchange::percentRemoved(done.before, done.after)));
    // The dialog closes only after a compaction that succeeded.
    accept();
}
