/*
 * Holds the main window's menus, menu items and side menu as fixed tables, and decides whether an
 * item may run now. caption fills the blank or kind-dependent captions from the catalogue and the
 * program title. check runs its tests in a fixed order: the crowded folder, an edit in progress,
 * the login, then the item's right. sideMenu builds the coloured shortcut panel, whose entries
 * name items of the table. The last two functions size list rows and the side menu from measures
 * in twips.
 */
#include "frame/MainRules.h"

#include "frame/AccessMarkers.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/Catalogue.h"
#include "store/CoreRecords.h"

#include <QFileInfo>
#include <algorithm>

namespace MainRules {

const QList<MenuDef>& menus() {
    // A function-local static, built on the first call and kept for the life of the program, so
    // the returned reference stays valid. Blank captions are filled by caption().
    static const QList<MenuDef> list{
        {"Mnu_Initialisation", "Dossiers et options"},
        {"Mnu_Racine_Repertoire", "&Répertoire"},
        {"Mnu_Racine_Groupes", ""},
        {"Mnu_evenements", "&Evénements"},
        {"Mnu_Racine_Suivi_pastoral", "&Suivi pastoral"},
        {"Mnu_rapports_groupes", "Rapports de groupes"},
        {"Mnu_Perso", "&Perso"},
        {"Fenetres", "Fenêtres"},
        {"Mnu_point_interrogation", "&?"},
    };
    return list;
}

const QList<ItemDef>& items() {
    // menu, item, caption, shortcut, separator before, silenced by an edit, right, refusal text, closes
    // children
    static const QList<ItemDef> list{
        {"Mnu_Initialisation", "Mnu_Autre_Dossier", "Accéder à un autre dossier", "", false, true, 0, 0,
         true},
        {"Mnu_Initialisation", "Mnu_coordonnees_eglise", "", "", true, true, 1, 345, true},
        {"Mnu_Initialisation", "Mnu_changer_utilisateur", "&Changer d'utilisateur", "F2", true, true, 0, 0,
         true},
        {"Mnu_Initialisation", "mnu_gerer_utilisateurs", "Gérer les &utilisateurs", "Ctrl+U", false, true, 1,
         345, false},
        {"Mnu_Initialisation", "Mnu_ImporterRepertoire", "Importer dans le répertoire", "", true, true, 2,
         344, true},
        {"Mnu_Initialisation", "Mnu_Exportations", "Exporter en fichiers au format txt ou csv", "", false,
         true, 0, 0, true},
        {"Mnu_Initialisation", "Mnu_sauvegarde", "&Sauvegarder", "Ctrl+S", true, true, 0, 0, true},
        // Restore asks right 1 in its window, for the common archive only.
        {"Mnu_Initialisation", "Mnu_restauration", "&Restaurer", "", false, true, 0, 0, true},
        {"Mnu_Initialisation", "Mnu_MARISMails", "Configurer ou exécuter Maris Mails", "", true, false, 0, 0,
         false},
        {"Mnu_Initialisation", "Mnu_configuration_impression", "", "", false, true, 0, 0, false},
        {"Mnu_Initialisation", "Mnu_quitter", "", "", true, true, 0, 0, false},
        {"Mnu_Racine_Repertoire", "Mnu_gestion_membres", "&Gérer : ajouter, modifier, supprimer des membres",
         "Ctrl+M", false, true, 2, 344, false},
        {"Mnu_Racine_Repertoire", "Mnu_importer_repertoire", "Importer", "", false, true, 2, 344, true},
        {"Mnu_Racine_Repertoire", "Mnu_Repertoire2", "Rechercher - Afficher le répertoire", "F3", false,
         false, 0, 0, false},
        {"Mnu_Racine_Repertoire", "Mnu_impression_repertoire", "&Imprimer", "", false, false, 0, 0, false},
        {"Mnu_Racine_Repertoire", "Mnu_Historique", "", "Ctrl+H", true, false, 0, 0, false},
        {"Mnu_Racine_Repertoire", "Mnu_liste_des_membres", "&Liste administrative", "Ctrl+L", false, false, 0,
         0, false},
        {"Mnu_Racine_Repertoire", "Mnu_anniversaires", "Anniversaires", "Ctrl+A", false, false, 0, 0, false},
        {"Mnu_Racine_Groupes", "Frm_gestion_groupes", "&Gérer les groupes", "Ctrl+G", false, true, 3, 344,
         false},
        {"Mnu_Racine_Groupes", "Mnu_Impression_groupe", "&Voir les groupes / Plannings", "F4", false, false,
         0, 0, false},
        {"Mnu_Racine_Groupes", "Mnu_Impression_groupe2", "&Imprimer - Envoyer un e-mail", "", false, false, 0,
         0, false},
        {"Mnu_evenements", "Mnu_gerer_evenements", "Gérer les événements et objectifs", "Ctrl+E", false, true,
         2, 344, false},
        {"Mnu_evenements", "Mnu_HistoriqueEvenements", "Liste des événements et objectifs", "F8", true, false,
         0, 0, false},
        {"Mnu_Racine_Suivi_pastoral", "Mnu_Gerer_Suivi", "&Gérer les fiches de suivi pastoral", "Ctrl+P",
         false, true, 0, 0, false},
        {"Mnu_Racine_Suivi_pastoral", "Mun_dernieres_visites", "&Dernières visites (par membre)", "F5", false,
         false, 0, 0, false},
        {"Mnu_Racine_Suivi_pastoral", "Mnu_ListeSuiviPastoral",
         "&Liste des fiches de suivi pastoral - Planning", "F7", false, false, 0, 0, false},
        {"Mnu_Racine_Suivi_pastoral", "Mnu_Compacter_Fichier_Suivi", "&Compacter les fichiers", "", true,
         true, 0, 0, true},
        {"Mnu_Racine_Suivi_pastoral", "Mnu_Importer_fiches", "Importer fiches  et plannings", "", false, true,
         0, 0, true},
        {"Mnu_Racine_Suivi_pastoral", "Mnu_Exporter_Fiches", "Exporter fiches et plannings", "", false, true,
         0, 0, true},
        {"Mnu_rapports_groupes", "Mnu_Gerer_rapports", "&Gérer les rapports de groupes", "Ctrl+R", false,
         true, 0, 0, false},
        {"Mnu_rapports_groupes", "Mnu_DernieresParticipationsGroupes", "Dernières participations aux groupes",
         "F6", false, false, 0, 0, false},
        {"Mnu_rapports_groupes", "Mnu_Compacter_Fichier_rapports", "&Compacter les fichiers", "", true, true,
         0, 0, true},
        {"Mnu_rapports_groupes", "Mnu_Importer_rapports", "Importer rapports et plannings", "", false, true,
         0, 0, true},
        {"Mnu_rapports_groupes", "Mnu_exporter_rapports", "Exporter rapports et plannings", "", false, true,
         0, 0, true},
        {"Mnu_Perso", "Mnu_GererRepertoirePerso", "&Gérer son répertoire personnel", "", false, true, 0, 0,
         false},
        {"Mnu_Perso", "Mnu_AfficherRepertoirePerso", "&Afficher tout le répertoire personnel", "Ctrl+F3",
         false, false, 0, 0, false},
        {"Mnu_Perso", "Mnu_Categories", "Gérer les &catégories", "", true, true, 0, 0, false},
        {"Fenetres", "Mnu_cascade", "En &cascade", "", false, false, 0, 0, false},
        {"Fenetres", "Mnu_tout_fermer", "&Tout fermer", "", false, true, 0, 0, false},
        {"Mnu_point_interrogation", "Mnu_Aide", "Aide", "", false, false, 0, 0, false},
        {"Mnu_point_interrogation", "Mnu_DernierMessage", "Dernier message d'Velmar", "", true, false, 0, 0,
         false},
        {"Mnu_point_interrogation", "Mnu_divers_internet", "Compléments sur Internet", "", false, false, 0, 0,
         false},
        {"Mnu_point_interrogation", "Mnu_a_propos", "", "", false, false, 0, 0, false},
    };
    return list;
}

const ItemDef* item(const QString& name) {
    // Linear search, first match. Menu names are not in this table, so they give null.
    for (const ItemDef& d : items()) {
        if (name == QLatin1String(d.name)) return &d;
    }
    return nullptr;
}

QString caption(AppContext& ctx, const QString& name) {
    const int k = ctx.structureKind();
    // These names are looked up before the tables, so their table captions are never used; the
    // first two depend on the structure kind through ChampTexte.
    if (name == QLatin1String("Mnu_coordonnees_eglise")) return ChampTexte(ctx.TexteCatalogue(144), k);
    if (name == QLatin1String("Mnu_Historique")) return ChampTexte(ctx.TexteCatalogue(145), k);
    if (name == QLatin1String("Mnu_configuration_impression")) return ctx.TexteCatalogue(109);
    if (name == QLatin1String("Mnu_quitter")) return QStringLiteral("&Quitter ") + ctx.programTitle;
    if (name == QLatin1String("Mnu_a_propos"))
        return QStringLiteral("A propos de « ") + ctx.programTitle + QStringLiteral(" »");
    if (name == QLatin1String("Mnu_Racine_Groupes")) {
        // Whether the data folder exists is passed on to DesignationGroupes.
        const bool open = QFileInfo(ctx.dataFolder()).isDir();
        return ctx.TexteCatalogue(380, CoreRecords::DesignationGroupes(ctx, open));
    }
    for (const MenuDef& m : menus()) {
        if (name == QLatin1String(m.name)) return QString::fromUtf8(m.caption);
    }
    // Item captions come after menu captions; an unknown name gives an empty text.
    if (const ItemDef* d = item(name)) return QString::fromUtf8(d->caption);
    return {};
}

const QStringList& disabledWhileLoggedOut() {
    // Menu names and item names are mixed here. A menu in this list makes every item under it need
    // a login, as needsLogin shows.
    static const QStringList list{
        QStringLiteral("Mnu_Exportations"),      QStringLiteral("Mnu_restauration"),
        QStringLiteral("Mnu_Racine_Repertoire"), QStringLiteral("Mnu_Racine_Groupes"),
        QStringLiteral("Mnu_evenements"),        QStringLiteral("Mnu_Racine_Suivi_pastoral"),
        QStringLiteral("Mnu_rapports_groupes"),  QStringLiteral("Mnu_Perso"),
        QStringLiteral("Mnu_sauvegarde"),
    };
    return list;
}

bool needsLogin(const QString& itemName) {
    if (disabledWhileLoggedOut().contains(itemName)) return true;
    const ItemDef* d = item(itemName);
    // "Mnu_gestion_membres" is not listed, but its menu "Mnu_Racine_Repertoire" is, so it needs a
    // login; "Mnu_Autre_Dossier" under "Mnu_Initialisation" does not.
    return d && disabledWhileLoggedOut().contains(QLatin1String(d->menu));
}

bool needsToBeAlone(const QString& itemName) {
    return itemName == QLatin1String("Mnu_ImporterRepertoire") ||
           itemName == QLatin1String("Mnu_importer_repertoire") || itemName == QLatin1String("Mnu_sauvegarde") ||
           itemName == QLatin1String("Mnu_restauration");
}

Verdict check(AppContext& ctx, const QString& itemName, int* text) {
    const ItemDef* d = item(itemName);
    // Names outside the item table, menus included, are let through.
    if (!d) return Verdict::Go;
    // The crowded test comes first, so it is reported even to a user who is logged out or busy
    // editing.
    if (needsToBeAlone(itemName) && AccessMarkers::usersAtWork(ctx.dataFolder()) >= 2)
        return Verdict::Crowded;
    if (d->silencedByEdit && ctx.editInProgress()) return Verdict::Silenced;
    if (needsLogin(itemName) && !ctx.user.loggedIn()) return Verdict::NotLoggedIn;
    // Only a missing right writes the text number, and `text` may be null.
    // "mnu_gerer_utilisateurs" needs right 1 and hands back 345.
    if (d->right > 0 && !ctx.user.has(static_cast<Right>(d->right))) {
        if (text) *text = d->refusalText;
        return Verdict::MissingRight;
    }
    return Verdict::Go;
}

QList<SideEntry> sideMenu(AppContext& ctx) {
    // The same folder test as in caption, for the groups entry's wording.
    const bool open = QFileInfo(ctx.dataFolder()).isDir();
    auto title = [](const char* caption, unsigned rgb) {
        // A title has no code, no icon and no item: it is bold, with a height of 450.
        return SideEntry{QString::fromUtf8(caption), {}, {}, rgb, true, 450, {}};
    };
    auto entry = [](const QString& caption, const char* code, const char* icon, unsigned rgb, bool bold,
                    const char* item, int height = 750) {
        return SideEntry{caption, QString::fromLatin1(code), QString::fromLatin1(icon), rgb, bold,
                         height,  QString::fromLatin1(item)};
    };
    // Each section's entries share one colour value, and each title has its own.
    const unsigned members = 0x95B3D7, events = 0xDC9698, followUp = 0xD8E4BE, misc = 0xCDC0DA;
    return {
        title("Membres", 0x4F81BC),
        entry(QStringLiteral("Gérer les membres"), "GM", "member", members, false, "Mnu_gestion_membres"),
        entry(QStringLiteral("Répertoire"), "RP", "directory", members, true, "Mnu_Repertoire2"),
        entry(ctx.TexteCatalogue(381, CoreRecords::DesignationGroupes(ctx, open)), "GRM", "group", members,
              false, "Frm_gestion_groupes", 900),
        entry(QStringLiteral("Voir les groupes"), "VG", "group", members, true, "Mnu_Impression_groupe"),
        title("Evénements", 0xC0504E),
        entry(QStringLiteral("Gérer les événements"), "EG", "calendar", events, false,
              "Mnu_gerer_evenements"),
        entry(QStringLiteral("Liste des événements"), "LE", "calendar", events, true,
              "Mnu_HistoriqueEvenements"),
        entry(QStringLiteral("Anniversaire"), "AN", "cake", events, false, "Mnu_anniversaires"),
        title("Suivi pastoral", 0x9BBB58),
        entry(QStringLiteral("Dernières visites"), "SP", "followup", followUp, false,
              "Mun_dernieres_visites"),
        title("Divers", 0x8064A1),
        entry(QStringLiteral("Coordonnées - Configuration"), "CO", "church", misc, false,
              "Mnu_coordonnees_eglise"),
        entry(QStringLiteral("Sauvegarder"), "SV", "backup", misc, false, "Mnu_sauvegarde"),
        entry(QStringLiteral("Quitter ") + ctx.programTitle, "QU", "door", misc, false, "Mnu_quitter"),
    };
}

int listRowHeight(int innerHeightTwips) {
    // 12000 twips gives 300 + 37.5 = 337.5, which half-even rounding makes 338. Below 9000 the
    // height is 300, above 16000 it is 350.
    if (innerHeightTwips < 9000) return 300;
    if (innerHeightTwips > 16000) return 350;
    return static_cast<int>(Basic::roundHalfEven(300.0 + 50.0 * innerHeightTwips / 16000.0));
}

int sideMenuWidth(int windowWidthTwips) {
    // One seventh of the window width, kept between 2000 and 3500: 14000 gives 2000, 21000 gives
    // 3000, and 28000 gives 4000, which is held at 3500.
    return std::clamp(windowWidthTwips / 7, 2000, 3500);
}

} // namespace MainRules
