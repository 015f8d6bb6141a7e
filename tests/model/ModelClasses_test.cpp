#include "model/ModelClasses.h"

#include <gtest/gtest.h>

#include "foundation/persistence/AdvFactories.h"
#include "foundation/persistence/FoundationClasses.h"

TEST(ModelClasses, RegisterAfterFoundationTwiceIsHarmless) {
  RegisterFoundationClasses();
  RegisterModelClasses();
  RegisterModelClasses();
  SUCCEED();
}
