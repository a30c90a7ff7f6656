#pragma once

#include <string>
#include <vector>
// Whether the desktop knows the program: the file managers' context-menu entries of the handler and the ".qorv"
// file association (a MIME type with a desktop entry as its default application), both per user. The entry "Add to
// Qorvane" runs the helper qorvcm64 from lib/qorvane; it is written for KDE's service menus, Nemo's actions and
// the script folders of Nautilus and Caja.

namespace qorv {

class TShellRegistration {
 public:
  TShellRegistration() = delete;

  // Every entry file is in place.
  static bool IsContextMenuRegistered();
  // Stores the program's path where the helper looks for it, then writes every entry. Raises Exception when the
  // helper is missing or an entry cannot be written.
  static void RegisterContextMenu();
  // Removes exactly the entry files; the stored path stays.
  static void UnregisterContextMenu();
  // The entry files, in the user's data and configuration folders.
  static std::vector<std::string> ContextMenuFiles();
  // The association is in place for the running program (TFileAssociation::IsAssociated).
  static bool IsFileAssociationRegistered();
  // The running program's installation registers the association for every user
  // (TFileAssociation::IsRegisteredByInstallation), so the user's own would only repeat it.
  static bool IsFileAssociationInstalled();
};

}  // namespace qorv
