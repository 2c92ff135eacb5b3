/*
 * Holds the kit's visible texts in a constant table, whose order is checked at build time, and
 * hands it out by reference.
 */
#include "kit/KitTexts.h"

namespace {

using Entry = TCatalogueEntry<KitText>;
constexpr Entry kTexts[] = {
    {KitText::CreateFileQuestion, {"文件不存在，是否创建？", "The file does not exist. Create it?"}},
    {KitText::ReplaceFileQuestion, {"%s 已存在。\n要替换它吗？", "%s already exists.\nDo you want to replace it?"}},
    {KitText::SkinLoadFailed, {"加载资源文件失败", "加载资源文件失败"}},
    {KitText::SkinLoadFailedCaption, {"Duilib", "Duilib"}},
};
static_assert(InMessageOrder(kTexts));

}  // namespace

// The argument's value is ignored; its type picks the overload.
const TCatalogue<KitText>& CatalogueOf(KitText) {
    static constexpr TCatalogue<KitText> kCatalogue(kTexts);
    return kCatalogue;
}
