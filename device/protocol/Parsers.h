#pragma once
// Every parser of the synchronous exchanges and of the controller's short reports.
#include "protocol/MacroParsers.h"
#include "protocol/ProfileParsers.h"
#include "protocol/ShortParsers.h"
#include "protocol/UpgradeParsers.h"
