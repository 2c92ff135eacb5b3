#include "FileFailureText.h"

std::string FileWriteFailureReason(EFileWriteFailure why, Language language) {
    const bool chinese = language == Language::Chinese;
    auto tr = [chinese](const char* zh, const char* en) { return std::string(chinese ? zh : en); };
    switch (why) {
    case EFileWriteFailure::UnsafeLink:
        return tr("该名称是别的用户在共享文件夹中放置的链接", "the name is a link another user put in a shared folder");
    case EFileWriteFailure::NotWritable: return tr("没有写入权限", "no permission to write it");
    case EFileWriteFailure::NotAFile: return tr("不是普通文件", "it is not a plain file");
    case EFileWriteFailure::None:
    case EFileWriteFailure::Failed: break;
    }
    return tr("文件夹不存在、磁盘已满或只读", "no such folder, no room, or a read-only disk");
}

std::string TraceOpenFailureText(const std::string& shownName, EFileWriteFailure why, Language language) {
    const bool chinese = language == Language::Chinese;
    return (chinese ? "无法打开跟踪文件 " : "cannot open the trace file ") + shownName + ": " +
           FileWriteFailureReason(why, language);
}
