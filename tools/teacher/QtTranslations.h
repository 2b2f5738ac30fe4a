#pragma once

// Qt's own words in its dialogs and menus, the file dialogs' among them, in Russian, from Debian's
// qt6-translations-l10n, which the package recommends. Returns whether they were found; without
// them the window's own words are still Russian.
bool InstallQtTranslations();
