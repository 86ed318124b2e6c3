// The driver's connection and statements on a live server: values both ways, column descriptions,
// transactions, a cursor the connection is taken from.
#include <gtest/gtest.h>

#include "server/postgres/PgTestSupport.h"

namespace {

using db::Value;

class PgConnection : public pgtest::PgTest {};

TEST_F(PgConnection, Smoke) {
    auto st = conn->prepare("SELECT 1 A, 'x' B, SYSDATE C FROM DUAL", db::parseParams("SELECT 1 A, 'x' B, SYSDATE C FROM DUAL"));
    st->execute();
    ASSERT_TRUE(st->next());
    EXPECT_EQ(st->value(0).asInt(), 1);
    EXPECT_EQ(st->value(1).asString(), "x");
    EXPECT_EQ(st->column(0).name, "A");
    EXPECT_FALSE(st->next());
}

}  // namespace
