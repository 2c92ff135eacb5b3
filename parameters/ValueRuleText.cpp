#include "ValueRuleText.h"

#include "ShownText.h"

std::string ValueFaultText(ValueFault fault, RadioField field, Language language) {
    const bool chinese = language == Language::Chinese;
    auto tr = [chinese](const std::string& zh, const std::string& en) { return chinese ? zh : en; };
    switch (fault) {
    case ValueFault::None: break;
    case ValueFault::Empty: return tr("没有值", "it has no value");
    case ValueFault::NotFrequency: return tr("应为 410.00000–470.00000，例如 450.12500", "410.00000–470.00000, such as 450.12500");
    case ValueFault::NotSendable:
        return tr("含有控制字符或电台无法保存的字符", "it holds control characters or characters the radio cannot keep");
    case ValueFault::TooLong: {
        const std::string most = std::to_string(RadioValueOf(field).nMaxBytes);
        return tr("最多 " + most + " 个字节（一个汉字占 2 个）", "at most " + most + " bytes (a Chinese character takes 2)");
    }
    case ValueFault::HoldsAck:
        return tr("不能含有 \"ACK\"：电台的应答在此结束，无法完整读回", "it may not hold \"ACK\": the radio's reply ends there, so it could not be read back whole");
    case ValueFault::NotNumber: return tr("应为整数", "a whole number is needed");
    case ValueFault::NotOffered: return tr("不是可选的值", "it is not one of the values offered");
    case ValueFault::NotInReply: return tr("应答中没有有效的值", "the reply names no valid value");
    }
    return {};
}

std::string ConfigProblemText(const CConfigProblem& problem, Language language) {
    const bool chinese = language == Language::Chinese;
    const std::string line = std::to_string(problem.nLine);
    const std::string what = problem.sKey + " \"" + ShownText(problem.sValue) + "\"";
    const std::string why = ValueFaultText(problem.fault, problem.field, language);
    return chinese ? "第 " + line + " 行：" + what + "：" + why : "line " + line + ": " + what + ": " + why;
}
