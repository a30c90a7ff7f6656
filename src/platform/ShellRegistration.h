#pragma once

#include <string>
#include <vector>
// Whether the desktop knows the program: the file managers' context-menu entries of the handler and the ".qorv"
// file association (a MIME type with a desktop entry as its default application), both per user. The entry "Add to
// Qorvane" runs the helper qorvcm64 beside the program; it is written for KDE's service menus, Nemo's actions and
// the script folders of Nautilus and Caja, in English and German.

namespace qorv {

class TShellRegistration {
 public:
  TShellRegistration() = delete;

  // Every entry file is in place.
  static bool IsContextMenuRegistered();
  // Stores the program's path where the helper looks for it, then writes every entry. Raises Exception when the
  // helper is not beside the program or an entry cannot be written.
  static void RegisterContextMenu();
  // Removes exactly the entry files (the scripts in every language); the stored path stays.
  static void UnregisterContextMenu();
  // The entry files, in the user's data and configuration folders. A script's name is its menu entry, so the
  // scripts are named in the desktop's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) when there is a translation.
  static std::vector<std::string> ContextMenuFiles();
  // The association is in place for the running program (TFileAssociation::IsAssociated).
  static bool IsFileAssociationRegistered();
};

}  // namespace qorv
