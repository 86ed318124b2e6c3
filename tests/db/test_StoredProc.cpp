// Stored procedure calls: parameters described by the server, inputs by name, outputs read back.
#include "DbTestSupport.h"
#include "db/DatabaseError.h"
#include "db/StoredProc.h"

using namespace dbtest;
using db::FieldType;

class StoredProcTest : public DbTest {
protected:
    // The base SetUp() has to run first, since conn is used right after it.
    void SetUp() override {
        DbTest::SetUp();
        // The flag in each entry marks an output. The body gets all arguments by position in this
        // order: it reads 0 and 1 and writes its results into 2 and 3.
        conn->registerProcedure("VELTA_FIN.PKG_TESTE.DOBRA",
                                {{"P_VALOR", false, FieldType::Number},
                                 {"P_TEXTO", false, FieldType::Text},
                                 {"P_RESULTADO", true, FieldType::Number},
                                 {"P_ECO", true, FieldType::Text}},
                                [this](server::SqliteConnection&, std::vector<db::Value>& args) {
                                    // Counted before the check for a negative value, so a call
                                    // that fails counts as well.
                                    ++calls;
                                    if (args[0].asDouble() < 0)
                                        throw db::DatabaseError("ORA-20001: valor negativo", 20001);
                                    args[2] = db::Value(args[0].asDouble() * 2);
                                    args[3] = args[1].isNull() ? db::Value("nulo") : args[1];
                                });
    }
    int calls = 0;
};

TEST_F(StoredProcTest, InputsByNameOutputsReadBack) {
    db::StoredProc sp;
    sp.setStoredProcName("velta_fin.pkg_teste.dobra");
    sp.prepare();
    // The four parameters come from the procedure's registered description; the test declares none
    // itself. The name is found although it was given in lower case.
    ASSERT_EQ(sp.paramCount(), 4);
    EXPECT_EQ(sp.paramAt(2).direction(), db::ParamDirection::Output);
    sp.param("p_valor").setAsFloat(21);
    sp.param("P_TEXTO").setAsString("");
    sp.execProc();
    EXPECT_DOUBLE_EQ(sp.param("P_RESULTADO").asFloat(), 42);
    EXPECT_EQ(sp.param("P_ECO").asString(), "nulo");  // empty text went in as null

    // The second run needs no new prepare(): the parameters outlast close(), and new inputs
    // replace the old ones, so 5 gives 10.
    sp.close();
    sp.param("P_VALOR").setAsInteger(5);
    sp.param("P_TEXTO").setAsString("x");
    sp.execProc();
    EXPECT_EQ(sp.param("P_RESULTADO").asInteger(), 10);
    EXPECT_EQ(sp.param("P_ECO").asString(), "x");
    EXPECT_EQ(calls, 2);
}

TEST_F(StoredProcTest, ErrorsOfTheProcedurePassThrough) {
    db::StoredProc sp;
    sp.setStoredProcName("VELTA_FIN.PKG_TESTE.DOBRA");
    // Asked for without prepare(), so param() must fetch the description by itself.
    sp.param("P_VALOR").setAsFloat(-1);
    try {
        sp.execProc();
        FAIL();
    } catch (const db::DatabaseError& e) {
        EXPECT_STREQ(e.what(), "ORA-20001: valor negativo");
        EXPECT_EQ(e.code(), 20001);
    }
    EXPECT_THROW(sp.param("P_NAO_HA"), db::DatabaseError);
}

TEST_F(StoredProcTest, UnknownProcedureIsAnError) {
    db::StoredProc sp;
    sp.setStoredProcName("VELTA_FIN.PKG_TESTE.NAO_HA");
    EXPECT_THROW(sp.execProc(), db::DatabaseError);
    // Without a name there is nothing to describe, so prepare() already fails, before any call.
    db::StoredProc unnamed;
    EXPECT_THROW(unnamed.prepare(), db::DatabaseError);
}
