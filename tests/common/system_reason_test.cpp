// Tests of the French texts of system errors.
#include "common/system_reason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

TEST(SystemReasonTest, FileReasonsAreFrenchAndOthersTheSystems) {
    // File errors map to fixed French texts, EACCES and EPERM alike; EBUSY stands for every other
    // code and must match std::strerror's text.
    const std::pair<int, std::string> cases[] = {
        {EACCES, "Permission refusée"},          {EPERM, "Permission refusée"},
        {ENOSPC, "Plus de place sur le disque"}, {ENFILE, "Trop de fichiers ouverts"},
        {EBUSY, std::strerror(EBUSY)},
    };
    for (const auto& [error, text] : cases) EXPECT_EQ(SystemReason(error), text) << error;
}

}  // namespace
