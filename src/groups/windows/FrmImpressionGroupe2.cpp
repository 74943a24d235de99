/*
 * Builds a small child window with two filters, a member category and a group type, each led by a
 * "Tous" entry, and turns the choice into a member selection that is printed or mailed. category()
 * and typeIndex() turn the combo positions into the values GroupOverview::selection takes, with a
 * null QChar and -1 standing for "Tous". print gathers the selected member numbers inside guarded,
 * builds a title from the chosen texts and hands both to the navigator. mail resolves the same
 * selection to addresses and passes them to MailHandOff. Escape and Fermer both close through
 * closeChild.
 */
#include "groups/windows/FrmImpressionGroupe2.h"

#include "groups/Groups.h"
#include "groups/overview/GroupOverview.h"
#include "mail/MailHandOff.h"
#include "store/AppContext.h"
#include "ui/ChildActivation.h"
#include "ui/Navigator.h"
#include "ui/Pictures.h"
#include "ui/StoreErrors.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

FrmImpressionGroupe2::FrmImpressionGroupe2(AppContext& ctx, Navigator& navigator, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_nav(navigator) {
    setObjectName(QStringLiteral("FrmImpressionGroupe2"));
    setWindowTitle(QStringLiteral("Membres d'un groupe"));
    setWindowIcon(QIcon(QPixmap::fromImage(Pictures::get(QStringLiteral("group")))));
    m_categories = new QComboBox(this);
    m_categories->setObjectName(QStringLiteral("Combo1"));
    m_categories->addItem(QStringLiteral("Tous"));
    m_categories->addItems(Groups::RemplirCategories(ctx, false, false));
    m_types = new QComboBox(this);
    m_types->setObjectName(QStringLiteral("Combo_TypesGroupe"));
    m_types->addItem(QStringLiteral("Tous"));
    m_types->addItems(Groups::RemplirTypesGroupe(ctx, false));
    auto* print = new QPushButton(QStringLiteral("&Imprimer"), this);
    print->setObjectName(QStringLiteral("Cmd_Imprimer(0)"));
    print->setToolTip(QStringLiteral("Aperçu avant impression / Impression"));
    print->setDefault(true);
    auto* mail = new QPushButton(QStringLiteral("Leur envoyer un e-mail"), this);
    mail->setObjectName(QStringLiteral("Cmd_Imprimer(1)"));
    auto* quit = new QPushButton(QStringLiteral("&Fermer"), this);
    quit->setObjectName(QStringLiteral("Cmd_Quitter"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Catégorie du membre"), this), 0, 0);
    grid->addWidget(m_categories, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Types de groupe concernés"), this), 2, 0);
    grid->addWidget(m_types, 3, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addWidget(mail);
    buttons->addStretch(1);
    buttons->addWidget(quit);
    grid->addLayout(buttons, 4, 0);
    setMinimumWidth(420);

    connect(print, &QPushButton::clicked, this, &FrmImpressionGroupe2::print);
    connect(mail, &QPushButton::clicked, this, &FrmImpressionGroupe2::mail);
    connect(quit, &QPushButton::clicked, this, [this] { closeChild(this); });
}

QChar FrmImpressionGroupe2::category() const {
    const int i = m_categories->currentIndex();
    // Index 0 is "Tous", so it and -1 (no current item) give a null QChar. Any other entry gives
    // the first character of its text, so an entry whose text starts with 'X' yields 'X'.
    return i <= 0 ? QChar() : m_categories->currentText().at(0);
}

int FrmImpressionGroupe2::typeIndex() const {
    // Shifted by one because "Tous" sits at index 0: "Tous" gives -1 and the first type read from
    // RemplirTypesGroupe gives 0.
    return m_types->currentIndex() - 1;
}

void FrmImpressionGroupe2::print() {
    std::vector<std::pair<int, bool>> rows;
    guarded(m_ctx, [&] {
        for (const int m : GroupOverview::selection(m_ctx, category(), typeIndex()))
            rows.emplace_back(m, false);
    });
    const QString title =
        GroupOverview::selectionTitle(category().isNull() ? QString() : m_categories->currentText(),
                                      typeIndex() < 0 ? QString() : m_types->currentText());
    m_nav.printMembers(rows, title, this);
}

void FrmImpressionGroupe2::mail() {
    guarded(m_ctx, [&] {
        // The selection is read again here rather than shared with print, so each click uses the
        // filters as they stand at that moment.
        const auto to =
            GroupOverview::memberAddresses(m_ctx, GroupOverview::selection(m_ctx, category(), typeIndex()));
        MailHandOff::EnvoyerAuxAdresses(m_ctx, to, m_nav.mailOutlets());
    });
}

void FrmImpressionGroupe2::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        closeChild(this);
        return;
    }
    QWidget::keyPressEvent(event);
}
