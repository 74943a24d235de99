/*
 * Opens and wires the personal directory's MDI windows through `WindowHost`. Each open function
 * checks with `findChildWindow` whether its window already exists, then asks `openChild` for it,
 * passing a factory lambda that builds it only when absent. Size and position are set only on a
 * first opening. Callbacks set on the view and the editor lead back into these functions, so a
 * view row reaches `showCard` or `openEditor`, and editor changes refill the open view. `install`
 * registers the menu commands and the activation hooks. These lambdas capture `ctx`, `host` and
 * `nav` by reference, so all three must outlive the windows.
 */
#include "personal/windows/PersonalWindows.h"

#include "personal/ContactTransfer.h"
#include "personal/windows/FrmCategorie.h"
#include "personal/windows/FrmChoixMembrePerso.h"
#include "personal/windows/FrmGestionRepertoirePerso.h"
#include "personal/windows/FrmVoirMembreRepertoirePerso.h"
#include "personal/windows/Voir_RepertoirePerso.h"
#include "store/AppContext.h"
#include "ui/ChildActivation.h"
#include "ui/Placement.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"
#include "ui/WindowHost.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

namespace PersonalWindows {

namespace {
const QString View = QStringLiteral("Voir_RepertoirePerso");
const QString Editor = QStringLiteral("FrmGestionRepertoirePerso");
const QString Card = QStringLiteral("FrmVoirMembreRepertoirePerso");
const QString Categories = QStringLiteral("FrmCategorie");

// Gives the open window of that name as `W`, or null when none is open or its widget is of another
// type.
template <class W> W* openWindow(WindowHost& host, const QString& name) {
    QMdiSubWindow* sub = host.findChildWindow(name);
    return sub ? qobject_cast<W*>(sub->widget()) : nullptr;
}

// The size is the larger of the size hint and the twips size, then capped at the area but never
// below the minimum hint. For example, with 900 px wanted and a minimum hint of 500 px, a 700 px
// area gives 700 px and a 400 px area gives 500 px.
void fitAndCentre(WindowHost& host, QMdiSubWindow* sub, int widthTwips, int heightTwips) {
    QMdiArea* area = host.mdiArea();
    const QSize wanted = sub->sizeHint().expandedTo(
        QSize(Twips::toPixelsX(widthTwips, area), Twips::toPixelsY(heightTwips, area)));
    sub->resize(std::min(wanted.width(), std::max(area->width(), sub->minimumSizeHint().width())),
                std::min(wanted.height(), std::max(area->height(), sub->minimumSizeHint().height())));
    Placement::centreInArea(sub, area);
}

// Refills the view only when it is open; nothing happens otherwise.
void refreshView(WindowHost& host) {
    if (auto* view = openWindow<Voir_RepertoirePerso>(host, View)) view->refill();
}
} // namespace

int pickContact(AppContext& ctx, WindowHost& host, const QString& caption, QWidget* parent) {
    // The letter lives as long as the main window's area, that is for the whole run.
    QObject* area = host.mdiArea();
    // The letter is kept as a dynamic property on the MDI area. It is handed to the picker and
    // written back afterwards, so the next call starts from what the picker left in it.
    const QString stored = area->property("contactPickerLetter").toString();
    QChar letter = stored.isEmpty() ? QLatin1Char('A') : stored.at(0);
    const int chosen = FrmChoixMembrePerso::choose(ctx, letter, caption, parent);
    area->setProperty("contactPickerLetter", QString(letter));
    return chosen;
}

void openView(AppContext& ctx, WindowHost& host, Navigator& nav) {
    // The test comes before `openChild`, which creates the window when it is absent.
    const bool wasOpen = host.findChildWindow(View) != nullptr;
    QMdiSubWindow* sub = host.openChild(View, [&ctx, &host, &nav] {
        auto* view = new Voir_RepertoirePerso(ctx, nav);
        // The view's callbacks come back here, so adding, modifying and showing a card behave the
        // same from the view as from the menus.
        view->openEditor = [&ctx, &host, &nav](int contact, const QString& action) {
            openEditor(ctx, host, nav, contact, action);
        };
        view->showCard = [&ctx, &host, &nav](int contact) { showCard(ctx, host, nav, contact); };
        return view;
    });
    // An already-open view keeps the size and place the user gave it.
    if (!sub || wasOpen) return;
    // As high as the main window's inner area, 17000 twips wide at most, centred.
    QMdiArea* area = host.mdiArea();
    const int width = std::min(area->width(), Twips::toPixelsX(17000, area));
    // The minimum size hint wins over an area that is smaller than the view needs.
    sub->resize(std::max(width, sub->minimumSizeHint().width()),
                std::max(area->height(), sub->minimumSizeHint().height()));
    Placement::centreInArea(sub, area);
}

void openEditor(AppContext& ctx, WindowHost& host, Navigator&, int contact, const QString& action) {
    const bool wasOpen = host.findChildWindow(Editor) != nullptr;
    QMdiSubWindow* sub = host.openChild(Editor, [&ctx, &host] {
        auto* editor = new FrmGestionRepertoirePerso(ctx);
        editor->contactsChanged = [&host] { refreshView(host); };
        // The picker is parented to the editor that asked for it.
        editor->pickContact = [&ctx, &host, editor](const QString& caption) {
            return pickContact(ctx, host, caption, editor);
        };
        return editor;
    });
    auto* editor = sub ? qobject_cast<FrmGestionRepertoirePerso*>(sub->widget()) : nullptr;
    // Nothing happens when the window could not be opened or holds some other widget.
    if (!editor) return;
    if (!wasOpen) fitAndCentre(host, sub, 10000, 7000);
    // An empty action only brings the editor forward. Otherwise `request` records the contact and
    // action, and `activation` is called here so the editor takes them up now.
    if (!action.isEmpty()) {
        editor->request(contact, action);
        editor->activation();
    }
}

void showCard(AppContext& ctx, WindowHost& host, Navigator& nav, int contact) {
    // Non-positive contact numbers open nothing.
    if (contact <= 0) return;
    const bool wasOpen = host.findChildWindow(Card) != nullptr;
    // An open card gets the new contact before `openChild`, so whatever `openChild` triggers reads
    // the new contact and not the old one.
    if (auto* open = openWindow<FrmVoirMembreRepertoirePerso>(host, Card)) open->setMembreAVoir(contact);
    // The contact is known before the card first comes to the front, which reads it.
    QMdiSubWindow* sub = host.openChild(Card, [&ctx, &nav, contact] {
        auto* card = new FrmVoirMembreRepertoirePerso(ctx, nav);
        card->setMembreAVoir(contact);
        return card;
    });
    auto* card = sub ? qobject_cast<FrmVoirMembreRepertoirePerso*>(sub->widget()) : nullptr;
    if (!card) return;
    // The number is set again whichever way the card was obtained, then `activer` below reads it
    // and fills the card, or closes it when the contact is gone.
    card->setMembreAVoir(contact);
    if (!wasOpen) {
        // A tool window of fixed size, centred.
        sub->setWindowFlags(Qt::SubWindow | Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        sub->show();
        fitAndCentre(host, sub, 8400, 7200);
        // Freezing the size chosen by `fitAndCentre` gives the fixed-size tool window.
        sub->setFixedSize(sub->size());
    }
    card->activer();
}

void openCategories(AppContext& ctx, WindowHost& host, Navigator& nav) {
    const bool wasOpen = host.findChildWindow(Categories) != nullptr;
    QMdiSubWindow* sub = host.openChild(Categories, [&ctx, &host, &nav] {
        auto* window = new FrmCategorie(ctx);
        window->saved = [&ctx, &host, &nav] {
            // The view and the editor show the new colours once opened again.
            for (const QString& name : {View, Editor})
                if (QMdiSubWindow* open = host.findChildWindow(name)) open->close();
            // After closing them, only the view is opened again; the editor stays closed until
            // asked for.
            openView(ctx, host, nav);
        };
        return window;
    });
    if (sub && !wasOpen) fitAndCentre(host, sub, 8000, 6000);
}

void transferMembers(AppContext& ctx, WindowHost& host, const std::vector<int>& members, QWidget*) {
    std::vector<int> chosen;
    // Non-positive member numbers are dropped, and nothing is done when none remains or no user is
    // logged in.
    for (const int m : members)
        if (m > 0) chosen.push_back(m);
    if (chosen.empty() || !ctx.user.loggedIn()) return;
    // One question per person; "Oui pour tous" keeps a long selection quick.
    const ContactTransfer::Ask ask = [&ctx, single = chosen.size() == 1](const QString& question) {
        // A single member gets a plain yes/no question; a selection of several goes through
        // `SeriesQuestions`, which can answer for all the rest.
        if (single)
            return ctx.dialogs.question(Dialogs::Icon::Question, ctx.programTitle, question, false) ==
                           Dialogs::Answer::Yes
                       ? SeriesQuestions::Answer::Yes
                       : SeriesQuestions::Answer::No;
        return SeriesQuestions::ask(ctx.dialogs, Dialogs::Icon::Question, ctx.programTitle, question);
    };
    ContactTransfer::Report report;
    // If `guarded` fails, the report keeps whatever state `transfer` had not filled, and its text
    // is still shown below.
    guarded(ctx, [&] { report = ContactTransfer::transfer(ctx, chosen, ask); });
    const QString text = ContactTransfer::reportText(ctx, report);
    if (!text.isEmpty())
        ctx.dialogs.message(report.duplicates.isEmpty() ? Dialogs::Icon::Information : Dialogs::Icon::Warning,
                            ctx.programTitle, text);
    // The view is refilled only when the transfer changed something.
    if (report.changed()) refreshView(host);
}

void install(AppContext& ctx, WindowHost& host, Navigator& nav) {
    host.provide(QStringLiteral("Mnu_AfficherRepertoirePerso"),
                 [&ctx, &host, &nav] { openView(ctx, host, nav); });
    host.provide(QStringLiteral("Mnu_GererRepertoirePerso"),
                 [&ctx, &host, &nav] { openEditor(ctx, host, nav, 0, QString()); });
    host.provide(QStringLiteral("Mnu_Categories"), [&ctx, &host, &nav] { openCategories(ctx, host, nav); });
    // The view: the list's hint in the status bar and its rows read again at each activation;
    // the card reads its contact again each time it comes to the front.
    followActivation(
        host, View, [&ctx] { return ctx.TexteCatalogue(13); },
        [](QWidget* w) { qobject_cast<Voir_RepertoirePerso*>(w)->activation(); });
    // The card and the editor pass no status-bar text, only their reread on activation.
    followActivation(host, Card, {},
                     [](QWidget* w) { qobject_cast<FrmVoirMembreRepertoirePerso*>(w)->activer(); });
    followActivation(host, Editor, {},
                     [](QWidget* w) { qobject_cast<FrmGestionRepertoirePerso*>(w)->activation(); });
}

} // namespace PersonalWindows
