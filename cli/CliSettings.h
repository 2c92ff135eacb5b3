// --set KEY=VALUE: single values changed on top of a .cfg file or of what the radio holds,
// each checked by its value's rule (parameters/RadioValues.h), as every other edge checks it.
#pragma once

#include <string>
#include <vector>

#include "CliExit.h"
#include "CliTexts.h"
#include "parameters/RadioValues.h"

// One checked setting, in the form the record takes.
struct CCliSetting {
    RadioField field = RadioField::None;
    int nChannel = 0;    // Channel: 1 to 8
    std::string sValue;  // a channel's "%09.5f" form, a list's value as the list spells it, a text
};

// Checks every setting that can be checked before anything is sent. False with a message
// and the exit code: usage for an unknown key or a missing "=", bad input for a bad value.
bool ParseSettings(const std::vector<std::string>& texts, bool unlockSn, bool unlockHardware, const CCliTexts& t,
                   std::vector<CCliSetting>& settings, std::string& error, CliExit& code);

// Changes the record: the protocol first, since choosing it refills the link rates, then the
// rest in the order given. False when a link rate is not one the protocol offers.
bool ApplySettings(const std::vector<CCliSetting>& settings, RadioParameters& p, const CCliTexts& t,
                   std::string& error);

// Why CheckWriteValues refused the record, naming the value as --set names it.
std::string DescribeRefusal(const CRadioResult& check, const RadioParameters& p, const CCliTexts& t);
