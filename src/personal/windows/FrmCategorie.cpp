/*
 * Edits the names and colours of the user's categories. The constructor reads every category
 * record into m_categories, padded to Count. It builds one row per category from index 1 on, each
 * with a name box, two colour buttons and a sample label. The colour buttons change m_categories
 * in place and repaint the sample. Valider copies the names back and writes all records in one
 * call; only a successful write closes the window and runs `saved`. Editor flag 10 is set on
 * construction and cleared on a successful save, on every close and in the destructor.
 */
#include "personal/windows/FrmCategorie.h"

#include "personal/ContactFiles.h"
#include "personal/windows/CategoryColours.h"
#include "store/AppContext.h"
#include "ui/ChildActivation.h"
#include "ui/StoreErrors.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The chosen colour turned back into the record's form through Contacts::storedColour, from its
// red, green and blue values.
qint32 toStored(const QColor& c) {
    return static_cast<qint32>(Contacts::storedColour(c.red(), c.green(), c.blue()));
}
} // namespace

FrmCategorie::FrmCategorie(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("FrmCategorie"));
    setWindowTitle(QStringLiteral("Catégories"));
    // The default chooser; an empty (invalid) result means the user cancelled.
    chooseColor = [](const QColor& current, QWidget* over) {
        return QColorDialog::getColor(current, over, QStringLiteral("Couleur"));
    };
    m_ctx.setEditorFlag(10, true);
    // If the read fails inside guarded, the vector may be short; the resize below makes every
    // index up to Count - 1 usable.
    guarded(m_ctx, [&] { m_categories = ContactFiles(m_ctx).categories(); });
    m_categories.resize(ContactCategoryRecord::Count);

    auto* help = new QLabel(m_ctx.TexteCatalogue(66), this);
    help->setWordWrap(true);
    auto* grid = new QGridLayout;
    // Index 0 gets no row, so its entries stay null and nameBox(0) returns nullptr.
    m_names.assign(ContactCategoryRecord::Count, nullptr);
    m_samples.assign(ContactCategoryRecord::Count, nullptr);
    for (int i = 1; i < ContactCategoryRecord::Count; ++i) {
        auto* name = new QLineEdit(m_categories[i].Libelle.trimmed(), this);
        name->setObjectName(QStringLiteral("Libelle%1").arg(i));
        name->setMaxLength(20);
        auto* back = new QPushButton(QStringLiteral("Couleur de fond"), this);
        back->setObjectName(QStringLiteral("Cmd_CouleurFond%1").arg(i));
        auto* text = new QPushButton(QStringLiteral("Couleur d'écriture"), this);
        text->setObjectName(QStringLiteral("Cmd_CouleurEcriture%1").arg(i));
        auto* sample = new QLabel(QStringLiteral("Exemple"), this);
        sample->setObjectName(QStringLiteral("Lbl_Exemple%1").arg(i));
        sample->setAutoFillBackground(true);
        sample->setAlignment(Qt::AlignCenter);
        sample->setMinimumWidth(sample->sizeHint().width() + 24);
        // `i` is captured by value, so each button acts on its own category.
        connect(back, &QPushButton::clicked, this, [this, i] { chooseBackground(i); });
        connect(text, &QPushButton::clicked, this, [this, i] { chooseText(i); });
        const int row = i - 1;
        grid->addWidget(name, row, 0);
        grid->addWidget(back, row, 1);
        grid->addWidget(text, row, 2);
        grid->addWidget(sample, row, 3);
        m_names[i] = name;
        m_samples[i] = sample;
        // Paints the colours already stored, before any choice is made.
        showSample(i);
    }
    auto* ok = new QPushButton(QStringLiteral("&Valider"), this);
    ok->setObjectName(QStringLiteral("Valider"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("A&bandonner"), this);
    cancel->setObjectName(QStringLiteral("Abandonner"));
    connect(ok, &QPushButton::clicked, this, [this] { valider(); });
    connect(cancel, &QPushButton::clicked, this, [this] { abandonner(); });
    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(ok);
    foot->addWidget(cancel);
    auto* column = new QVBoxLayout(this);
    column->addWidget(help);
    column->addLayout(grid);
    column->addStretch(1);
    column->addLayout(foot);
}

FrmCategorie::~FrmCategorie() {
    m_ctx.setEditorFlag(10, false);
}

void FrmCategorie::showSample(int i) {
    QPalette p = m_samples[i]->palette();
    p.setColor(QPalette::Window, categoryColour(m_categories[i].CouleurFond));
    p.setColor(QPalette::WindowText, categoryColour(m_categories[i].CouleurEcriture));
    m_samples[i]->setPalette(p);
}

void FrmCategorie::chooseBackground(int i) {
    const QColor c = chooseColor(categoryColour(m_categories[i].CouleurFond), this);
    // On cancel the record and the sample stay as they were.
    if (!c.isValid()) return;
    m_categories[i].CouleurFond = toStored(c);
    showSample(i);
}

void FrmCategorie::chooseText(int i) {
    const QColor c = chooseColor(categoryColour(m_categories[i].CouleurEcriture), this);
    if (!c.isValid()) return;
    m_categories[i].CouleurEcriture = toStored(c);
    showSample(i);
}

void FrmCategorie::valider() {
    for (int i = 1; i < ContactCategoryRecord::Count; ++i)
        m_categories[i].Libelle = m_names[i]->text().trimmed().left(20);
    // If the write fails, the window stays open with the edits kept and flag 10 still held.
    if (!guarded(m_ctx, [&] { ContactFiles(m_ctx).writeCategories(m_categories); })) return;
    m_ctx.setEditorFlag(10, false);
    // `saved` is copied to a local first, so it can still be called if closing the window destroys
    // this object.
    const auto after = saved;
    closeChild(this);
    if (after) after();
}

void FrmCategorie::abandonner() {
    closeChild(this);
}

// Every close path, Abandonner included, releases flag 10.
void FrmCategorie::closeEvent(QCloseEvent* event) {
    m_ctx.setEditorFlag(10, false);
    QWidget::closeEvent(event);
}

// Escape acts as Abandonner, and Return or Enter as Valider.
void FrmCategorie::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        abandonner();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        valider();
        return;
    }
    QWidget::keyPressEvent(event);
}
