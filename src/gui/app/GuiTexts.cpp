/*
 * Defines the texts that several forms share, each as a language key with its English wording;
 * rsItemCount has a singular and a plural.
 */
#include "gui/app/GuiTexts.h"

namespace qorv {

const TResourceString rsTxtFiles("lang.txtfiles", "Files");
const TResourceString rsTxtFolders("lang.txtfolders", "Folders");
const TResourceString rsTxtOk("lang.txtok", "OK");
const TResourceString rsItemCount("lang.txtitemcount", "%d item", "%d items");
const TResourceString rsHintInsertTag("lang.hintinserttag", "Insert tag");
const TResourceString rsHintPatterns("lang.hintpatterns", "Patterns");

}  // namespace qorv
