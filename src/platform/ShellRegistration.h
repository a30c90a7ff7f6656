#pragma once
// Whether the desktop knows the program: the file managers' context-menu entries of the handler and the ".qorv"
// file association (a MIME type with a desktop entry as its default application), both per user. Until the
// context-menu files are written by the program, that half answers "not registered".

namespace qorv {

class TShellRegistration {
 public:
  TShellRegistration() = delete;

  static bool IsContextMenuRegistered();
  // The association is in place for the running program (TFileAssociation::IsAssociated).
  static bool IsFileAssociationRegistered();
};

}  // namespace qorv
