#pragma once
// The ".qorv" file association of the user: a MIME type for method-list and preset files and a desktop entry,
// made the type's default application, that opens such a file with the GUI program.

#include <string>

namespace qorv {

inline constexpr const char* kQorvMimeType = "application/x-qorvane";

class TFileAssociation {
 public:
  // ExePath: the GUI program that the association starts (the running one for the maintenance words).
  explicit TFileAssociation(std::string exePath);

  // Writes the MIME package, the desktop entry and the default application, then NotifyAssocChanged; nothing
  // when the installation registers the type for every user. A file that cannot be written raises qorv::Exception
  // naming it.
  void Associate();
  // Removes the MIME package and the desktop entry, and the default application where it names our entry; then
  // NotifyAssocChanged. Missing files are no error.
  void Unassociate();
  // The installation registers the type, or both files exist and the entry's Exec line, ignoring letter case, is
  // the one Associate writes for ExePath: an association written for another copy of the program does not count.
  bool IsAssociated() const;
  // The installation that holds ExePath registers the type for every user: its share folder is one of the
  // desktop's data folders and holds the MIME package and the desktop entry of the program.
  bool IsRegisteredByInstallation() const;

 private:
  std::string ExePath_;
};

// Refreshes the desktop's MIME and desktop-entry caches of the user, with whichever of the update programs is
// installed; failures are ignored (the desktop then rereads the files later).
void NotifyAssocChanged();

}  // namespace qorv
