#pragma once
// Whether the desktop knows the program: the file managers' context-menu entries of the handler and the ".qorv"
// file association (a MIME type with a desktop entry as its default application), both per user. Until the desktop
// files are written by the program, both answer "not registered".

namespace qorv {

class TShellRegistration {
 public:
  TShellRegistration() = delete;

  static bool IsContextMenuRegistered();
  static bool IsFileAssociationRegistered();
};

}  // namespace qorv
