#include "ValueRuleText.h"

#include "CoreTexts.h"
#include "ShownText.h"

std::string ValueFaultText(ValueFault fault, RadioField field, Language language) {
    switch (fault) {
    case ValueFault::None: break;
    case ValueFault::Empty: return Text(CoreText::RuleEmpty, language);
    case ValueFault::NotFrequency: return Text(CoreText::RuleNotFrequency, language);
    case ValueFault::NotSendable: return Text(CoreText::RuleNotSendable, language);
    case ValueFault::TooLong: return TextWith(CoreText::RuleTooLong, language, std::to_string(RadioValueOf(field).nMaxBytes));
    case ValueFault::HoldsAck: return Text(CoreText::RuleHoldsAck, language);
    case ValueFault::NotNumber: return Text(CoreText::RuleNotNumber, language);
    case ValueFault::NotOffered: return Text(CoreText::RuleNotOffered, language);
    case ValueFault::NotInReply: return Text(CoreText::RuleNotInReply, language);
    }
    return {};
}

std::string ConfigProblemText(const CConfigProblem& problem, Language language) {
    return TextWith(CoreText::ConfigProblem, language, std::to_string(problem.nLine), problem.sKey,
                    ShownText(problem.sValue), ValueFaultText(problem.fault, problem.field, language));
}
