-- Stored routines of the ERP database, PL/pgSQL. A package routine S.PKG.R is S.PKG__R here, a routine
-- S.R keeps its name; functions for Oracle's functions, procedures (CALL) for its procedures, with the
-- same parameters in the same order. Built-ins are named with their schema and dates are
-- pg_catalog.date where a day is meant: sessions put orafce's schema, whose DATE keeps the time, first.
-- The embedded engine's C++ routines (../Routines*.cpp) are the truth for the answers; tests/server/pg
-- runs one table of cases on both.
-- Session state lives in settings of the session (set_config(..., false)): velta.empresa, velta.role
-- and the NLS ones.

-- ===================================================================== VELTA: the session
-- The first call of every session: its VELTA_SESSION rows start empty (a reused server process finds
-- its predecessor's), and so do those of sessions that are gone.
CREATE PROCEDURE VELTA.INICIA_SESSAO()
LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM VELTA.VELTA_SESSION_LINHA
   WHERE PID = pg_catalog.pg_backend_pid()
      OR PID NOT IN (SELECT A.PID FROM pg_catalog.pg_stat_activity A WHERE A.PID IS NOT NULL);
END;
$$;

-- The database user of the session, as Oracle's USER names it.
CREATE FUNCTION VELTA.USUARIO_SESSAO() RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT pg_catalog.upper(SESSION_USER::text)::varchar
$$;

-- A number as the error texts write it: no trailing zeros of the fraction (12.50 is 12.5).
CREATE FUNCTION VELTA.TEXTO_NUMERO(P_VALOR numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE
           WHEN P_VALOR IS NULL THEN ''
           WHEN P_VALOR = 0 THEN '0'
           WHEN pg_catalog.strpos(P_VALOR::text, '.') > 0
             THEN pg_catalog.rtrim(pg_catalog.rtrim(P_VALOR::text, '0'), '.')
           ELSE P_VALOR::text
         END
$$;

-- ===================================================================== VELTA.PKG_VELTA: company and permissions
CREATE PROCEDURE VELTA.PKG_VELTA__SET_EMPRESA(P_CODIGO_EMPRESA numeric)
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM pg_catalog.set_config('velta.empresa', COALESCE(pg_catalog.round(P_CODIGO_EMPRESA)::text, ''), false);
END;
$$;

CREATE FUNCTION VELTA.PKG_VELTA__GET_EMPRESA() RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT NULLIF(pg_catalog.current_setting('velta.empresa', true), '')::numeric
$$;

-- Action restrictions of the session's user (1 = not allowed); null without a row.
CREATE FUNCTION VELTA.PKG_VELTA__GET_NO_INSERT() RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT NO_INSERT FROM VELTA.PERMISSAO_USUARIO WHERE pg_catalog.upper(USUARIO) = VELTA.USUARIO_SESSAO() LIMIT 1
$$;

CREATE FUNCTION VELTA.PKG_VELTA__GET_NO_UPDATE() RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT NO_UPDATE FROM VELTA.PERMISSAO_USUARIO WHERE pg_catalog.upper(USUARIO) = VELTA.USUARIO_SESSAO() LIMIT 1
$$;

CREATE FUNCTION VELTA.PKG_VELTA__GET_NO_DELETE() RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT NO_DELETE FROM VELTA.PERMISSAO_USUARIO WHERE pg_catalog.upper(USUARIO) = VELTA.USUARIO_SESSAO() LIMIT 1
$$;

-- 1 when the session's user may work with the company: it exists, and the user has no rows (every
-- company) or a row for it. One statement: the register asks it for every row it lists.
CREATE FUNCTION VELTA.PERMISSAO_EMPRESA(P_CODIGO_EMPRESA numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT CASE
           WHEN P_CODIGO_EMPRESA IS NULL THEN 0
           WHEN NOT EXISTS (SELECT 1 FROM VELTA_FIS.EMPRESA WHERE CODIGO_EMPRESA = P_CODIGO_EMPRESA) THEN 0
           WHEN NOT EXISTS (SELECT 1 FROM VELTA.USUARIO_EMPRESA
                             WHERE pg_catalog.upper(USUARIO) = VELTA.USUARIO_SESSAO()) THEN 1
           WHEN EXISTS (SELECT 1 FROM VELTA.USUARIO_EMPRESA
                         WHERE pg_catalog.upper(USUARIO) = VELTA.USUARIO_SESSAO()
                           AND CODIGO_EMPRESA = P_CODIGO_EMPRESA) THEN 1
           ELSE 0
         END::numeric
$$;

-- Brazilian conventions for the session: decimal comma, group point, day/month/year dates. orafce's
-- TO_CHAR of a date without a format follows orafce.nls_date_format.
CREATE PROCEDURE VELTA.SET_NLS_PARAMETERS()
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM pg_catalog.set_config('velta.nls_language', 'BRAZILIAN PORTUGUESE', false);
  PERFORM pg_catalog.set_config('velta.nls_territory', 'BRAZIL', false);
  PERFORM pg_catalog.set_config('velta.nls_date_language', 'BRAZILIAN PORTUGUESE', false);
  PERFORM pg_catalog.set_config('velta.nls_numeric_characters', ',.', false);
  PERFORM pg_catalog.set_config('velta.nls_date_format', 'DD/MM/YYYY', false);
  PERFORM pg_catalog.set_config('orafce.nls_date_format', 'DD/MM/YYYY', false);
END;
$$;

-- ===================================================================== VELTA.PKG_ERRO: error texts
-- Raw server messages turned into sentences for the user, the same sentence for the same text as the
-- embedded engine's (RoutinesErro.cpp; tests/server/pg runs both on the same texts). Constraint names
-- are resolved in the catalog; the check rules come from their comments. Patterns spell out ASCII
-- classes, as the embedded engine's byte-wise ones match.

CREATE FUNCTION VELTA.PKG_ERRO__TRIM(P_TEXTO text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT pg_catalog.btrim(P_TEXTO, E' \t\r\n')
$$;

-- How the user knows each register.
CREATE FUNCTION VELTA.PKG_ERRO__DESCRICAO(P_TABELA text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT COALESCE((SELECT D.NOME FROM (VALUES
    ('AGENCIA', 'Agência'),
    ('BANCO', 'Banco'),
    ('BORDERO', 'Borderô'),
    ('CARTEIRA', 'Carteira'),
    ('CHEQUE_PRE', 'Cheque Pré-datado'),
    ('CLIENTE', 'Cliente'),
    ('CONFIG_VELTA', 'Configuração'),
    ('CONTA_CONTABIL', 'Conta Contábil'),
    ('CONTA_CORRENTE', 'Conta Corrente'),
    ('CUSTODIA_CHEQUE', 'Custódia de Cheques'),
    ('CUSTODIA_CHEQUE_ITEM', 'Item da Custódia de Cheques'),
    ('CUSTODIA_CHEQUE_RETORNO', 'Retorno da Custódia de Cheques'),
    ('CUSTODIA_CHEQUE_RETORNO_ITEM', 'Item do Retorno da Custódia'),
    ('EMPRESA', 'Empresa'),
    ('FACTORING', 'Factoring'),
    ('FILIAL', 'Filial'),
    ('HISTORICO_BANCARIO', 'Histórico Bancário'),
    ('INDICE', 'Índice'),
    ('INSTRUCAO_BANCO', 'Instrução do Banco'),
    ('INSTRUCAO_COBRANCA', 'Instrução de Cobrança'),
    ('INSTRUCAO_TITULO', 'Instrução do Título'),
    ('LANCAMENTO_CONTABIL', 'Lançamento Contábil'),
    ('MOVIMENTO_BANCARIO', 'Movimento Bancário'),
    ('MOVIMENTO_INDICE', 'Movimento do Índice'),
    ('OBJETO_CUSTO', 'Objeto de Custo'),
    ('PARAMETROS', 'Parâmetros Financeiros'),
    ('PRODUTO_FINANCEIRO', 'Produto Financeiro'),
    ('REMESSA', 'Remessa'),
    ('ROTINA_CALCULO', 'Rotina de Cálculo'),
    ('TITULO_RECEBER', 'Título a Receber')) AS D(TABELA, NOME) WHERE D.TABELA = P_TABELA), P_TABELA)
$$;

-- A constraint of the ERP database by the name an error gives: its table, kind (PRIMARY KEY, UNIQUE,
-- FOREIGN KEY, CHECK), columns ("A, B") or rule, and the parent table. The width rules
-- LEN_<TABLE>_<COLUMN> the embedded database names are found too: here the column's type carries them.
-- No row for any other name.
CREATE FUNCTION VELTA.PKG_ERRO__RESTRICAO(P_NOME text)
RETURNS TABLE (TABELA text, TIPO text, COLUNAS text, PAI text)
LANGUAGE sql STABLE AS $$
  SELECT * FROM (
    SELECT pg_catalog.upper(C.relname::text),
           CASE K.contype WHEN 'p' THEN 'PRIMARY KEY' WHEN 'u' THEN 'UNIQUE' WHEN 'f' THEN 'FOREIGN KEY' ELSE 'CHECK' END,
           CASE WHEN K.contype = 'c' THEN pg_catalog.obj_description(K.oid, 'pg_constraint')
                ELSE (SELECT pg_catalog.string_agg(pg_catalog.upper(A.attname::text), ', ' ORDER BY N.ORDEM)
                        FROM pg_catalog.unnest(K.conkey) WITH ORDINALITY AS N(ATTNUM, ORDEM)
                        JOIN pg_catalog.pg_attribute A ON A.attrelid = K.conrelid AND A.attnum = N.ATTNUM)
           END,
           pg_catalog.upper(P.relname::text)
      FROM pg_catalog.pg_constraint K
      JOIN pg_catalog.pg_class C ON C.oid = K.conrelid
      JOIN pg_catalog.pg_namespace S ON S.oid = C.relnamespace
      LEFT JOIN pg_catalog.pg_class P ON P.oid = K.confrelid
     WHERE S.nspname IN ('velta', 'velta_fin', 'velta_fis', 'velta_ger')
       AND K.contype IN ('p', 'u', 'f', 'c')
       AND pg_catalog.upper(K.conname::text) = P_NOME
    UNION ALL
    SELECT T.TABELA, 'CHECK', 'length(' || pg_catalog.upper(A.attname::text) || ') <= ' || (A.atttypmod - 4), NULL
      FROM pg_catalog.pg_attribute A
      JOIN pg_catalog.pg_class C ON C.oid = A.attrelid
      JOIN pg_catalog.pg_namespace S ON S.oid = C.relnamespace
     CROSS JOIN LATERAL (SELECT CASE WHEN C.relname = 'velta_session_linha' THEN 'VELTA_SESSION'
                                     ELSE pg_catalog.upper(C.relname::text) END AS TABELA) T
     WHERE S.nspname IN ('velta', 'velta_fin', 'velta_fis', 'velta_ger')
       AND C.relkind = 'r' AND A.attnum > 0 AND NOT A.attisdropped AND A.atttypmod > 4
       AND A.atttypid IN ('pg_catalog.varchar'::pg_catalog.regtype, 'pg_catalog.bpchar'::pg_catalog.regtype)
       AND 'LEN_' || T.TABELA || '_' || pg_catalog.upper(A.attname::text) = P_NOME
    UNION ALL
    -- Oracle's DUAL (orafce's here, without a width): DUMMY VARCHAR2(1).
    SELECT 'DUAL', 'CHECK', 'length(DUMMY) <= 1', NULL WHERE P_NOME = 'LEN_DUAL_DUMMY'
  ) R
  LIMIT 1
$$;

-- A name without its schema and quotes: "VELTA_FIN"."PK_BORDERO" is PK_BORDERO.
CREATE FUNCTION VELTA.PKG_ERRO__SEM_ESQUEMA(P_NOME text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN pg_catalog.strpos(V.N, '.') = 0 THEN V.N
              ELSE pg_catalog.substr(V.N, pg_catalog.strpos(V.N, '.') + 1) END
    FROM (SELECT pg_catalog.replace(P_NOME, '"', '') AS N) V
$$;

-- "VELTA_FIN"."BORDERO"."CODIGO_EMPRESA" (or BORDERO.CODIGO_EMPRESA): table and column; nulls when
-- the text names no column.
CREATE FUNCTION VELTA.PKG_ERRO__TABELA_COLUNA(P_TEXTO text, OUT TABELA text, OUT COLUNA text)
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  V_PARTES text[] := pg_catalog.string_to_array(pg_catalog.replace(P_TEXTO, '"', ''), '.');
  V_N integer := COALESCE(pg_catalog.array_length(V_PARTES, 1), 0);
BEGIN
  IF V_N < 2 THEN
    RETURN;
  END IF;
  TABELA := VELTA.PKG_ERRO__TRIM(V_PARTES[V_N - 1]);
  COLUNA := VELTA.PKG_ERRO__TRIM(V_PARTES[V_N]);
  IF TABELA = '' OR COLUNA = '' THEN
    TABELA := NULL;
    COLUNA := NULL;
  END IF;
END;
$$;

-- What the first parentheses hold; empty without them.
CREATE FUNCTION VELTA.PKG_ERRO__ENTRE_PARENTESES(P_TEXTO text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  V_ABRE integer := pg_catalog.strpos(P_TEXTO, '(');
  V_FECHA integer;
BEGIN
  IF V_ABRE = 0 THEN
    RETURN '';
  END IF;
  -- Quoted names may not hold parentheses; the first closing one ends the name.
  V_FECHA := pg_catalog.strpos(pg_catalog.substr(P_TEXTO, V_ABRE + 1), ')');
  IF V_FECHA = 0 THEN
    RETURN '';
  END IF;
  RETURN pg_catalog.substr(P_TEXTO, V_ABRE + 1, V_FECHA - 1);
END;
$$;

-- "A,B" and "A , B" as "A, B".
CREATE FUNCTION VELTA.PKG_ERRO__COLUNAS(P_COLUNAS text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT pg_catalog.replace(pg_catalog.replace(P_COLUNAS, ' ', ''), ',', ', ')
$$;

-- " (detail)" when the server named something, else nothing.
CREATE FUNCTION VELTA.PKG_ERRO__ENTRE(P_DETALHE text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN P_DETALHE = '' THEN '' ELSE ' (' || P_DETALHE || ')' END
$$;

CREATE FUNCTION VELTA.PKG_ERRO__DUPLICADO(P_DETALHE text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  R record;
  V record;
  V_ACHOU boolean;
BEGIN
  SELECT * INTO R FROM VELTA.PKG_ERRO__RESTRICAO(VELTA.PKG_ERRO__SEM_ESQUEMA(P_DETALHE));
  V_ACHOU := FOUND;
  IF V_ACHOU AND R.TIPO IN ('PRIMARY KEY', 'UNIQUE') THEN
    RETURN 'Registro já cadastrado! Já existe um registro de ' || VELTA.PKG_ERRO__DESCRICAO(R.TABELA) ||
           ' com o mesmo ' || VELTA.PKG_ERRO__COLUNAS(R.COLUNAS) || '.';
  END IF;
  V := VELTA.PKG_ERRO__TABELA_COLUNA(P_DETALHE);
  IF V.TABELA IS NOT NULL AND NOT V_ACHOU THEN
    RETURN 'Registro já cadastrado! Já existe um registro de ' || VELTA.PKG_ERRO__DESCRICAO(V.TABELA) ||
           ' com o mesmo ' || V.COLUNA || '.';
  END IF;
  RETURN 'Registro já cadastrado! Já existe um registro com os mesmos valores' || VELTA.PKG_ERRO__ENTRE(P_DETALHE) || '.';
END;
$$;

CREATE FUNCTION VELTA.PKG_ERRO__OBRIGATORIO(P_DETALHE text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  V record := VELTA.PKG_ERRO__TABELA_COLUNA(P_DETALHE);
BEGIN
  IF V.TABELA IS NOT NULL THEN
    RETURN 'O campo ' || V.COLUNA || ' de ' || VELTA.PKG_ERRO__DESCRICAO(V.TABELA) || ' é de preenchimento obrigatório.';
  END IF;
  RETURN 'Um campo obrigatório não foi preenchido.';
END;
$$;

CREATE FUNCTION VELTA.PKG_ERRO__PAI_INEXISTENTE(P_DETALHE text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  R record;
BEGIN
  SELECT * INTO R FROM VELTA.PKG_ERRO__RESTRICAO(VELTA.PKG_ERRO__SEM_ESQUEMA(P_DETALHE));
  IF FOUND AND R.TIPO = 'FOREIGN KEY' THEN
    RETURN 'O valor informado em ' || VELTA.PKG_ERRO__COLUNAS(R.COLUNAS) || ' de ' || VELTA.PKG_ERRO__DESCRICAO(R.TABELA) ||
           ' não está cadastrado em ' || VELTA.PKG_ERRO__DESCRICAO(R.PAI) || '.';
  END IF;
  RETURN 'O valor informado não está cadastrado no registro relacionado' || VELTA.PKG_ERRO__ENTRE(P_DETALHE) || '.';
END;
$$;

CREATE FUNCTION VELTA.PKG_ERRO__FILHOS_EXISTENTES(P_DETALHE text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  R record;
BEGIN
  SELECT * INTO R FROM VELTA.PKG_ERRO__RESTRICAO(VELTA.PKG_ERRO__SEM_ESQUEMA(P_DETALHE));
  IF FOUND AND R.TIPO = 'FOREIGN KEY' THEN
    RETURN 'O registro de ' || VELTA.PKG_ERRO__DESCRICAO(R.PAI) || ' não pode ser excluído, pois existem registros de ' ||
           VELTA.PKG_ERRO__DESCRICAO(R.TABELA) || ' que dependem dele.';
  END IF;
  RETURN 'O registro não pode ser excluído, pois existem outros registros que dependem dele' ||
         VELTA.PKG_ERRO__ENTRE(P_DETALHE) || '.';
END;
$$;

CREATE FUNCTION VELTA.PKG_ERRO__MUITO_GRANDE(P_LINHA text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  C_REGRA CONSTANT text := 'length\(([A-Za-z0-9_]+)\)[ \t\n\v\f\r]*<=[ \t\n\v\f\r]*([0-9]+)';
  V_ONDE text := 'em um dos campos';
  V_COLUNA boolean := false;
  V_MAXIMO text;
  V_TEXTO text;
  M text[];
  L text[];
  V record;
  R record;
BEGIN
  M := pg_catalog.regexp_match(P_LINHA, 'column[ \t\n\v\f\r]+("?[A-Za-z0-9_$#]+"?(?:\."?[A-Za-z0-9_$#]+"?)+)');
  IF M IS NOT NULL THEN
    V := VELTA.PKG_ERRO__TABELA_COLUNA(M[1]);
    V_COLUNA := V.TABELA IS NOT NULL;
  END IF;
  IF V_COLUNA THEN
    V_ONDE := 'no campo ' || V.COLUNA || ' de ' || VELTA.PKG_ERRO__DESCRICAO(V.TABELA);
    SELECT * INTO R FROM VELTA.PKG_ERRO__RESTRICAO('LEN_' || V.TABELA || '_' || V.COLUNA);
    IF FOUND THEN
      L := pg_catalog.regexp_match(R.COLUNAS, C_REGRA);
      V_MAXIMO := L[2];
    END IF;
  ELSE
    -- The embedded engine names the length rule instead of the column.
    M := pg_catalog.regexp_match(P_LINHA, '(^|[^A-Za-z0-9_])(LEN_[A-Za-z0-9_]+)');
    IF M IS NOT NULL THEN
      SELECT * INTO R FROM VELTA.PKG_ERRO__RESTRICAO(M[2]);
      IF FOUND THEN
        L := pg_catalog.regexp_match(R.COLUNAS, C_REGRA);
        IF L IS NOT NULL THEN
          V_ONDE := 'no campo ' || L[1] || ' de ' || VELTA.PKG_ERRO__DESCRICAO(R.TABELA);
          V_MAXIMO := L[2];
        END IF;
      END IF;
    END IF;
  END IF;
  V_TEXTO := 'O valor informado ' || V_ONDE || ' é maior que o permitido';
  M := pg_catalog.regexp_match(P_LINHA, 'actual:[ \t\n\v\f\r]*([0-9]+),[ \t\n\v\f\r]*maximum:[ \t\n\v\f\r]*([0-9]+)');
  IF M IS NOT NULL THEN
    V_TEXTO := V_TEXTO || ': no máximo ' || M[2] || ' caracteres (informados: ' || M[1] || ')';
  ELSIF V_MAXIMO IS NOT NULL THEN
    V_TEXTO := V_TEXTO || ': no máximo ' || V_MAXIMO || ' caracteres';
  END IF;
  RETURN V_TEXTO || '.';
END;
$$;

-- A number with more integer digits than its column takes; the embedded engine names the column.
CREATE FUNCTION VELTA.PKG_ERRO__PRECISAO_EXCEDIDA(P_LINHA text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  M text[] := pg_catalog.regexp_match(P_LINHA, '"[A-Za-z0-9_$#]+"(?:\."[A-Za-z0-9_$#]+")+');
  V record;
BEGIN
  IF M IS NOT NULL THEN
    V := VELTA.PKG_ERRO__TABELA_COLUNA(M[1]);
    IF V.TABELA IS NOT NULL THEN
      RETURN 'O valor informado em ' || V.COLUNA || ' de ' || VELTA.PKG_ERRO__DESCRICAO(V.TABELA) ||
             ' passa do tamanho permitido.';
    END IF;
  END IF;
  RETURN 'O valor informado passa do tamanho permitido.';
END;
$$;

CREATE FUNCTION VELTA.PKG_ERRO__REGRA_VIOLADA(P_DETALHE text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  R record;
BEGIN
  SELECT * INTO R FROM VELTA.PKG_ERRO__RESTRICAO(VELTA.PKG_ERRO__SEM_ESQUEMA(P_DETALHE));
  IF FOUND AND R.TIPO = 'CHECK' THEN
    RETURN 'O valor informado em ' || VELTA.PKG_ERRO__DESCRICAO(R.TABELA) || ' não é permitido (regra ' ||
           VELTA.PKG_ERRO__SEM_ESQUEMA(P_DETALHE) || ': ' || R.COLUNAS || ').';
  END IF;
  RETURN 'O valor informado não é permitido' ||
         CASE WHEN P_DETALHE = '' THEN '' ELSE ' (regra ' || P_DETALHE || ')' END || '.';
END;
$$;

-- The database itself failed, not the statement: opened for reading only, or what the embedded engine
-- tells as ORA-00600 with SQLite's result code. Null when the text is none of these.
CREATE FUNCTION VELTA.PKG_ERRO__FALHA_DO_BANCO(P_CODIGO integer, P_LINHA text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  M text[];
BEGIN
  IF P_CODIGO = 16000 THEN
    RETURN 'O banco de dados está aberto somente para leitura: nada pode ser gravado.';
  END IF;
  M := pg_catalog.regexp_match(P_LINHA, '\[sqlite ([0-9]{1,9})\]');
  IF P_CODIGO <> 600 OR M IS NULL THEN
    RETURN NULL;
  END IF;
  -- The primary code of an extended one.
  CASE M[1]::integer & 255
    WHEN 13 THEN
      RETURN 'Não há espaço em disco para gravar no banco de dados. Nada foi gravado; libere espaço e tente novamente.';
    WHEN 10 THEN
      RETURN 'O disco falhou ao ler ou gravar o banco de dados. Nada foi gravado; tente novamente e, se o erro '
             'continuar, procure o suporte técnico.';
    WHEN 11, 26 THEN
      RETURN 'O arquivo do banco de dados está danificado. Nada foi gravado; procure o suporte técnico.';
    WHEN 7 THEN
      RETURN 'Não há memória suficiente para concluir a operação. Nada foi gravado; feche outros programas e '
             'tente novamente.';
    WHEN 14 THEN
      RETURN 'Não foi possível abrir um arquivo de que o banco de dados precisa. Nada foi gravado; verifique se '
             'a pasta do banco de dados existe e se você pode gravar nela.';
    ELSE
      RETURN NULL;
  END CASE;
END;
$$;

-- The user's text for a raw server error message; unknown texts come back unchanged.
CREATE FUNCTION VELTA.PKG_ERRO__MENSAGEM_ERRO(P_MENSAGEM varchar) RETURNS varchar
LANGUAGE plpgsql STABLE AS $$
DECLARE
  C_CODIGO CONSTANT text := 'ORA-([0-9]{5}):?[ \t\n\v\f\r]?';
  M text[];
  V_CODIGO integer;
  V_RESTO text;
  V_LINHA text;
  V_DETALHE text;
  V_TEXTO text;
BEGIN
  IF P_MENSAGEM IS NULL OR P_MENSAGEM = '' THEN
    RETURN NULL;
  END IF;
  M := pg_catalog.regexp_match(P_MENSAGEM, C_CODIGO);
  IF M IS NULL THEN
    RETURN P_MENSAGEM;
  END IF;
  V_CODIGO := M[1]::integer;
  V_RESTO := pg_catalog.substr(P_MENSAGEM, pg_catalog.regexp_instr(P_MENSAGEM, C_CODIGO, 1, 1, 1));
  V_LINHA := pg_catalog.split_part(V_RESTO, E'\n', 1);
  V_DETALHE := VELTA.PKG_ERRO__TRIM(VELTA.PKG_ERRO__ENTRE_PARENTESES(V_LINHA));

  IF V_CODIGO BETWEEN 20000 AND 20999 THEN
    -- The business text of a routine's error: up to the next server message or the end.
    V_TEXTO := VELTA.PKG_ERRO__TRIM(CASE WHEN pg_catalog.strpos(V_RESTO, 'ORA-') = 0 THEN V_RESTO
                                         ELSE pg_catalog.substr(V_RESTO, 1, pg_catalog.strpos(V_RESTO, 'ORA-') - 1) END);
    RETURN CASE WHEN V_TEXTO = '' THEN P_MENSAGEM ELSE V_TEXTO END;
  END IF;
  CASE
    WHEN V_CODIGO = 1 THEN
      RETURN VELTA.PKG_ERRO__DUPLICADO(V_DETALHE);
    WHEN V_CODIGO IN (1400, 1407) THEN
      RETURN VELTA.PKG_ERRO__OBRIGATORIO(V_DETALHE);
    WHEN V_CODIGO = 2291 THEN
      RETURN VELTA.PKG_ERRO__PAI_INEXISTENTE(V_DETALHE);
    WHEN V_CODIGO = 2292 THEN
      RETURN VELTA.PKG_ERRO__FILHOS_EXISTENTES(V_DETALHE);
    WHEN V_CODIGO = 12899 THEN
      RETURN VELTA.PKG_ERRO__MUITO_GRANDE(V_LINHA);
    WHEN V_CODIGO = 1438 THEN
      RETURN VELTA.PKG_ERRO__PRECISAO_EXCEDIDA(V_LINHA);
    WHEN V_CODIGO = 2290 THEN
      RETURN VELTA.PKG_ERRO__REGRA_VIOLADA(V_DETALHE);
    WHEN V_CODIGO = 1031 THEN
      RETURN 'Você não tem permissão para executar esta operação.';
    WHEN V_CODIGO = 54 THEN
      RETURN 'O registro está sendo alterado por outro usuário. Tente novamente em instantes.';
    WHEN V_CODIGO IN (60, 8177) THEN
      RETURN 'Outro usuário alterava os mesmos registros ao mesmo tempo; a operação foi desfeita e nada foi gravado. Tente novamente.';
    WHEN V_CODIGO = 942 THEN
      RETURN 'Tabela ou visão inexistente, ou sem permissão de acesso.';
    WHEN V_CODIGO = 1722 THEN
      RETURN 'Número inválido.';
    WHEN V_CODIGO = 1013 THEN
      RETURN 'A operação foi cancelada a pedido do usuário; nada foi gravado.';
    WHEN V_CODIGO IN (600, 16000) THEN
      RETURN COALESCE(VELTA.PKG_ERRO__FALHA_DO_BANCO(V_CODIGO, V_LINHA), P_MENSAGEM);
    WHEN V_CODIGO IN (1830, 1840, 1841, 1843, 1847, 1858, 1861) THEN
      RETURN 'Data inválida.';
    ELSE
      RETURN P_MENSAGEM;
  END CASE;
END;
$$;

-- ===================================================================== VELTA_FIS: chart of accounts
-- How many sub-accounts the account has (0 for none, or no account).
CREATE FUNCTION VELTA_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(P_CODIGO_CONTA_CONTABIL numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN P_CODIGO_CONTA_CONTABIL IS NULL THEN 0
              ELSE (SELECT pg_catalog.count(1) FROM VELTA_FIS.CONTA_CONTABIL
                     WHERE CODIGO_CONTA_PAI = P_CODIGO_CONTA_CONTABIL) END::numeric
$$;

-- PKG_INCONSISTENCIA_CONTABIL keeps the reasons of a refused posting in the session, and they must outlive
-- the rollback of the refused action, which nothing on the server does: the routine that finds them
-- hands them over in its error's DETAIL ('VELTA_INCONSISTENCIAS:' and a JSON array) and the client's
-- connection keeps and writes them (ZERA_INCONSISTENCIA, GRAVA_INCONSISTENCIA: ServerInconsistencias.h).

-- ===================================================================== VELTA_FIN: titles and borderos
-- Business days of anticipation from P_DATA_INICIO (null: the due date) to P_DATA_VENCIMENTO, plus the
-- float. A due date that is not a business day moves to the next one; weekends, national holidays and
-- those of the company's city do not count. The time of day is ignored.
CREATE FUNCTION VELTA_FIN.PKG_BORDERO__DIAS_ANTECIPACAO(P_CODIGO_EMPRESA numeric, P_DATA_VENCIMENTO timestamp,
                                                         P_DATA_INICIO timestamp, P_FLOAT_DIAS numeric)
RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
  V_VENCIMENTO pg_catalog.date;
  V_INICIO pg_catalog.date;
  V_FLOAT integer;
  V_PAGO pg_catalog.date;
  V_FERIADOS pg_catalog.date[];
  V_DIAS integer;
BEGIN
  IF P_DATA_VENCIMENTO IS NULL THEN
    RETURN NULL;
  END IF;
  V_VENCIMENTO := P_DATA_VENCIMENTO::pg_catalog.date;
  V_INICIO := COALESCE(P_DATA_INICIO::pg_catalog.date, V_VENCIMENTO);
  V_FLOAT := COALESCE(pg_catalog.round(P_FLOAT_DIAS)::integer, 0);
  IF V_VENCIMENTO <= V_INICIO THEN
    RETURN V_FLOAT;
  END IF;
  -- A month past the due date covers any run of weekends and holidays after it.
  SELECT COALESCE(pg_catalog.array_agg(F.DATA::pg_catalog.date), '{}') INTO V_FERIADOS
    FROM (SELECT DATA FROM VELTA_FIS.FERIADO
           WHERE DATA >= (V_INICIO + 1)::timestamp AND DATA <= (V_VENCIMENTO + 31)::timestamp
          UNION ALL
          SELECT DATA FROM VELTA_FIS.FERIADO_EMPRESA
           WHERE CODIGO_EMPRESA = COALESCE(P_CODIGO_EMPRESA, 0)
             AND DATA >= (V_INICIO + 1)::timestamp AND DATA <= (V_VENCIMENTO + 31)::timestamp) F;
  V_PAGO := V_VENCIMENTO;
  WHILE pg_catalog.date_part('isodow', V_PAGO) >= 6 OR V_PAGO = ANY (V_FERIADOS) LOOP
    V_PAGO := V_PAGO + 1;
  END LOOP;
  V_DIAS := 0;
  FOR I IN 1 .. V_PAGO - V_INICIO LOOP
    IF pg_catalog.date_part('isodow', V_INICIO + I) < 6 AND NOT (V_INICIO + I = ANY (V_FERIADOS)) THEN
      V_DIAS := V_DIAS + 1;
    END IF;
  END LOOP;
  RETURN V_DIAS + V_FLOAT;
END;
$$;

-- The title's open balance at the end of P_DATA (null: today): its value less the settlements and
-- discounts up to that day, in cents, never below zero; zero once it was settled in full by then.
CREATE FUNCTION VELTA_FIN.PKG_TITULO_RECEBER__VALOR_ABERTO(P_SEQUENCIAL_TITULO_RECEBER numeric, P_DATA timestamp)
RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
  V_DIA pg_catalog.date;
  T record;
  V_ABERTO numeric;
BEGIN
  IF P_SEQUENCIAL_TITULO_RECEBER IS NULL THEN
    RETURN NULL;
  END IF;
  V_DIA := COALESCE(P_DATA::pg_catalog.date, LOCALTIMESTAMP::pg_catalog.date);
  SELECT R.VALOR, R.DATA_BAIXA,
         (SELECT COALESCE(pg_catalog.sum(B.VALOR + COALESCE(B.VALOR_DESCONTO, 0)), 0)
            FROM VELTA_FIN.BAIXA_TITULO_RECEBER B
           WHERE B.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER
             AND B.DATA < (V_DIA + 1)::timestamp) AS BAIXADO
    INTO T
    FROM VELTA_FIN.TITULO_RECEBER R
   WHERE R.SEQUENCIAL_TITULO_RECEBER = P_SEQUENCIAL_TITULO_RECEBER;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  IF T.DATA_BAIXA IS NOT NULL AND T.DATA_BAIXA::pg_catalog.date <= V_DIA THEN
    RETURN 0;
  END IF;
  V_ABERTO := pg_catalog.round(T.VALOR - T.BAIXADO, 2);
  RETURN CASE WHEN V_ABERTO > 0 THEN V_ABERTO ELSE 0 END;
END;
$$;

-- The title's debtor, as the lists show it.
CREATE FUNCTION VELTA_FIN.DESCRICAO_TITULO_RECEBER(P_SEQUENCIAL_TITULO_RECEBER numeric) RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT C.RAZAO_SOCIAL
    FROM VELTA_FIN.TITULO_RECEBER T
    JOIN VELTA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE
   WHERE T.SEQUENCIAL_TITULO_RECEBER = P_SEQUENCIAL_TITULO_RECEBER
$$;

-- One reason of a refused posting, as the client's connection keeps it.
CREATE FUNCTION VELTA_FIN.PKG_BORDERO__INCONSISTENCIA(P_CODIGO_EMPRESA numeric, P_DATA pg_catalog.date,
                                                      P_CHAVE numeric, P_DOCUMENTO text, P_DESCRICAO text)
RETURNS jsonb
LANGUAGE sql IMMUTABLE AS $$
  SELECT pg_catalog.jsonb_build_object(
           'codigoEmpresa', P_CODIGO_EMPRESA,
           'data', pg_catalog.to_char(P_DATA::timestamp, 'YYYY-MM-DD"T"HH24:MI:SS'),
           'chave', P_CHAVE,
           'especie', 'LIBERAÇÃO DE CRÉDITO',
           'documento', P_DOCUMENTO,
           'descricao', P_DESCRICAO)
$$;

-- Why an accounting account cannot take the posting (papel: 'débito' or 'crédito'): it must exist, be of
-- the last level, and belong to the company or to its head office. Null when it can.
CREATE FUNCTION VELTA_FIN.PKG_BORDERO__CONTA_RECUSADA(P_CODIGO_CONTA_CONTABIL numeric, P_PAPEL text,
                                                      P_CODIGO_EMPRESA numeric)
RETURNS text[]
LANGUAGE plpgsql STABLE AS $$
DECLARE
  C record;
  V_CONTA text;
  V_MOTIVOS text[] := '{}';
BEGIN
  SELECT K.CONTA, K.DESCRICAO, K.CODIGO_EMPRESA,
         (SELECT pg_catalog.count(1) FROM VELTA_FIS.CONTA_CONTABIL F
           WHERE F.CODIGO_CONTA_PAI = K.CODIGO_CONTA_CONTABIL) AS FILHOS
    INTO C
    FROM VELTA_FIS.CONTA_CONTABIL K
   WHERE K.CODIGO_CONTA_CONTABIL = P_CODIGO_CONTA_CONTABIL;
  IF NOT FOUND THEN
    RETURN ARRAY['A conta contábil de ' || P_PAPEL || ' (código ' || VELTA.TEXTO_NUMERO(P_CODIGO_CONTA_CONTABIL) ||
                 ') não está cadastrada.'];
  END IF;
  V_CONTA := C.CONTA || ' - ' || C.DESCRICAO;
  IF C.FILHOS > 0 THEN
    V_MOTIVOS := V_MOTIVOS || ('A conta contábil de ' || P_PAPEL || ' ' || V_CONTA || ' não é do último nível: possui ' ||
                               C.FILHOS || ' subcontas.');
  END IF;
  IF C.CODIGO_EMPRESA <> P_CODIGO_EMPRESA
     AND NOT EXISTS (SELECT 1 FROM VELTA_FIS.FILIAL
                      WHERE CODIGO_EMPRESA = C.CODIGO_EMPRESA AND CODIGO_EMPRESA_FILIAL = P_CODIGO_EMPRESA) THEN
    V_MOTIVOS := V_MOTIVOS || ('A conta contábil de ' || P_PAPEL || ' ' || V_CONTA || ' pertence à empresa ' ||
                               VELTA.TEXTO_NUMERO(C.CODIGO_EMPRESA) || ', que não é a empresa ' ||
                               VELTA.TEXTO_NUMERO(P_CODIGO_EMPRESA) || ' nem a sua matriz.');
  END IF;
  RETURN V_MOTIVOS;
END;
$$;

-- The credit release of a bordero: a credit movement of the net on the account, posted online (debit
-- the account's accounting account, credit P_CODIGO_CONTA_CONTABIL). Refusals raise ORA-201xx; a
-- posting that cannot be made raises ORA-20050 with its reasons in the DETAIL, and every other refusal
-- carries an empty list there, as the embedded engine clears the reasons when it starts.
CREATE PROCEDURE VELTA_FIN.PKG_BORDERO__GERA_MOVIMENTO_BANCARIO(
  P_SEQUENCIAL_BORDERO numeric,
  P_CODIGO_EMPRESA numeric,
  P_CONTA_CORRENTE_MOVIMENTO numeric,
  P_CODIGO_HISTORICO numeric,
  P_CODIGO_CONTA_CONTABIL numeric,
  P_CODIGO_OBJETO_CUSTO numeric,
  OUT P_SEQ_MOVIMENTO_BANCARIO numeric,
  P_DATA_LIBERACAO_MOVIMENTO timestamp,
  P_VALOR_LIQUIDO numeric)
LANGUAGE plpgsql AS $$
DECLARE
  C_NENHUMA CONSTANT text := 'VELTA_INCONSISTENCIAS:[]';
  -- The movement's value is money, NUMBER(15,2): the net arrives with the interest's fractions.
  V_VALOR numeric := pg_catalog.round(P_VALOR_LIQUIDO, 2);
  V_OBJETO numeric := NULLIF(P_CODIGO_OBJETO_CUSTO, 0);
  V_DIA pg_catalog.date := P_DATA_LIBERACAO_MOVIMENTO::pg_catalog.date;
  V_BORDERO text := VELTA.TEXTO_NUMERO(P_SEQUENCIAL_BORDERO);
  V_EMPRESA numeric;
  V_NOME_CONTA text;
  V_HISTORICO text;
  V_MOTIVOS text[] := '{}';
  V_LISTA jsonb := '[]';
  V_MOTIVO text;
  B record;
  CC record;
  H record;
BEGIN
  IF V_VALOR IS NULL OR V_VALOR <= 0 THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', DETAIL = C_NENHUMA,
      MESSAGE = 'ORA-20101: O valor do movimento bancário deve ser maior que zero.';
  END IF;
  IF P_DATA_LIBERACAO_MOVIMENTO IS NULL THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', DETAIL = C_NENHUMA,
      MESSAGE = 'ORA-20102: A data do movimento bancário deve ser informada.';
  END IF;
  SELECT CODIGO_EMPRESA, SEQUENCIAL_MOVIMENTO_BANCARIO INTO B
    FROM VELTA_FIN.BORDERO WHERE SEQUENCIAL_BORDERO = P_SEQUENCIAL_BORDERO;
  IF NOT FOUND THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', DETAIL = C_NENHUMA,
      MESSAGE = 'ORA-20103: O borderô ' || V_BORDERO || ' não está cadastrado.';
  END IF;
  IF B.SEQUENCIAL_MOVIMENTO_BANCARIO IS NOT NULL THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', DETAIL = C_NENHUMA,
      MESSAGE = 'ORA-20104: O crédito do borderô ' || V_BORDERO || ' já foi liberado no movimento bancário ' ||
                VELTA.TEXTO_NUMERO(B.SEQUENCIAL_MOVIMENTO_BANCARIO) || '.';
  END IF;
  V_EMPRESA := COALESCE(pg_catalog.round(P_CODIGO_EMPRESA), B.CODIGO_EMPRESA);

  SELECT NUMERO_CONTA, NOME, ATIVA, CODIGO_EMPRESA, CODIGO_CONTA_CONTABIL INTO CC
    FROM VELTA_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = P_CONTA_CORRENTE_MOVIMENTO;
  IF NOT FOUND THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', DETAIL = C_NENHUMA,
      MESSAGE = 'ORA-20105: A conta corrente ' || VELTA.TEXTO_NUMERO(P_CONTA_CORRENTE_MOVIMENTO) || ' não está cadastrada.';
  END IF;
  V_NOME_CONTA := VELTA.TEXTO_NUMERO(CC.NUMERO_CONTA) || ' - ' || CC.NOME;
  IF CC.ATIVA IS DISTINCT FROM 'S' THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', DETAIL = C_NENHUMA,
      MESSAGE = 'ORA-20106: A conta corrente ' || V_NOME_CONTA || ' está inativa.';
  END IF;
  IF CC.CODIGO_EMPRESA <> V_EMPRESA THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', DETAIL = C_NENHUMA,
      MESSAGE = 'ORA-20107: A conta corrente ' || V_NOME_CONTA || ' não pertence à empresa ' ||
                VELTA.TEXTO_NUMERO(V_EMPRESA) || '.';
  END IF;
  SELECT COALESCE(GERAR_MOVIMENTO_BANCARIO, 0) AS GERA INTO H
    FROM VELTA_FIN.HISTORICO_BANCARIO WHERE CODIGO_HISTORICO_BANCARIO = P_CODIGO_HISTORICO;
  IF NOT FOUND THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', DETAIL = C_NENHUMA,
      MESSAGE = 'ORA-20108: O histórico bancário ' || VELTA.TEXTO_NUMERO(P_CODIGO_HISTORICO) || ' não está cadastrado.';
  END IF;
  IF H.GERA = 1 THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', DETAIL = C_NENHUMA,
      MESSAGE = 'ORA-20109: O histórico bancário ' || VELTA.TEXTO_NUMERO(P_CODIGO_HISTORICO) ||
                ' gera movimento bancário e não pode ser usado na liberação de crédito.';
  END IF;

  -- The online posting: debit the bank account's accounting account, credit the given one.
  IF CC.CODIGO_CONTA_CONTABIL IS NULL THEN
    V_MOTIVOS := V_MOTIVOS || ('A conta corrente ' || V_NOME_CONTA || ' não possui conta contábil associada.');
  ELSE
    V_MOTIVOS := V_MOTIVOS || VELTA_FIN.PKG_BORDERO__CONTA_RECUSADA(CC.CODIGO_CONTA_CONTABIL, 'débito', V_EMPRESA);
  END IF;
  IF P_CODIGO_CONTA_CONTABIL IS NULL THEN
    V_MOTIVOS := V_MOTIVOS || 'A conta contábil de crédito não foi informada.'::text;
  ELSE
    V_MOTIVOS := V_MOTIVOS || VELTA_FIN.PKG_BORDERO__CONTA_RECUSADA(P_CODIGO_CONTA_CONTABIL, 'crédito', V_EMPRESA);
  END IF;
  IF pg_catalog.cardinality(V_MOTIVOS) > 0 THEN
    FOREACH V_MOTIVO IN ARRAY V_MOTIVOS LOOP
      V_LISTA := V_LISTA || pg_catalog.jsonb_build_array(VELTA_FIN.PKG_BORDERO__INCONSISTENCIA(
                   V_EMPRESA, V_DIA, pg_catalog.round(P_SEQUENCIAL_BORDERO), 'Borderô ' || V_BORDERO, V_MOTIVO));
    END LOOP;
    RAISE EXCEPTION USING ERRCODE = 'P0001', DETAIL = 'VELTA_INCONSISTENCIAS:' || V_LISTA::text,
      MESSAGE = 'ORA-20050: CTB_ONLINE - Não foi possível contabilizar o movimento bancário do borderô ' ||
                V_BORDERO || '. Verifique as inconsistências da contabilização.';
  END IF;

  V_HISTORICO := 'LIBERAÇÃO DE CRÉDITO DO BORDERÔ ' || V_BORDERO;
  P_SEQ_MOVIMENTO_BANCARIO := pg_catalog.nextval('VELTA_FIN.SQ_MOVIMENTO_BANCARIO');
  INSERT INTO VELTA_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, CODIGO_EMPRESA, SEQUENCIAL_CONTA_CORRENTE,
         DATA, CODIGO_HISTORICO_BANCARIO, COMPLEMENTO, TIPO, VALOR, SITUACAO, CODIGO_CONTA_CONTABIL,
         CODIGO_OBJETO_CUSTO, SEQUENCIAL_BORDERO, USUARIO, DATA_INCLUSAO)
  VALUES (P_SEQ_MOVIMENTO_BANCARIO, V_EMPRESA, P_CONTA_CORRENTE_MOVIMENTO, V_DIA, P_CODIGO_HISTORICO, V_HISTORICO,
          'C', V_VALOR, 'A', P_CODIGO_CONTA_CONTABIL, V_OBJETO, P_SEQUENCIAL_BORDERO, VELTA.USUARIO_SESSAO(),
          LOCALTIMESTAMP(0));
  INSERT INTO VELTA_FIS.LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA, CODIGO_CONTA_CONTABIL,
         CODIGO_OBJETO_CUSTO, NATUREZA, VALOR, HISTORICO, SEQUENCIAL_MOVIMENTO_BANCARIO)
  VALUES (pg_catalog.nextval('VELTA_FIS.SQ_LANCAMENTO_CONTABIL'), V_EMPRESA, V_DIA, CC.CODIGO_CONTA_CONTABIL, NULL,
          'D', V_VALOR, V_HISTORICO, P_SEQ_MOVIMENTO_BANCARIO);
  INSERT INTO VELTA_FIS.LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA, CODIGO_CONTA_CONTABIL,
         CODIGO_OBJETO_CUSTO, NATUREZA, VALOR, HISTORICO, SEQUENCIAL_MOVIMENTO_BANCARIO)
  VALUES (pg_catalog.nextval('VELTA_FIS.SQ_LANCAMENTO_CONTABIL'), V_EMPRESA, V_DIA, P_CODIGO_CONTA_CONTABIL, V_OBJETO,
          'C', V_VALOR, V_HISTORICO, P_SEQ_MOVIMENTO_BANCARIO);
END;
$$;

-- ===================================================================== roles
-- SET ROLE name [IDENTIFIED BY password] and SET ROLE NONE (P_ROLE null) for the session, against
-- VELTA.DATABASE_ROLE's salted PBKDF2-HMAC-SHA256 hash, the embedded engine's (RoutinesRole.cpp): one
-- stored hash serves both. Bind the password: a statement's text may reach the server's log.

-- PBKDF2-HMAC-SHA256, one 32-byte block.
CREATE FUNCTION VELTA.PBKDF2_SHA256(P_SENHA text, P_SAL bytea, P_ITERACOES integer) RETURNS bytea
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
  V_CHAVE bytea := pg_catalog.convert_to(P_SENHA, 'UTF8');
  V_U bytea;
  V_SOMA bit(256);
  V_HEX text := '';
BEGIN
  V_U := public.hmac(P_SAL || '\x00000001'::bytea, V_CHAVE, 'sha256');
  V_SOMA := ('x' || pg_catalog.encode(V_U, 'hex'))::bit(256);
  FOR I IN 2 .. P_ITERACOES LOOP
    V_U := public.hmac(V_U, V_CHAVE, 'sha256');
    V_SOMA := V_SOMA # ('x' || pg_catalog.encode(V_U, 'hex'))::bit(256);
  END LOOP;
  FOR I IN 0 .. 3 LOOP
    V_HEX := V_HEX || pg_catalog.lpad(pg_catalog.to_hex(pg_catalog."substring"(V_SOMA, I * 64 + 1, 64)::bit(64)::bigint), 16, '0');
  END LOOP;
  RETURN pg_catalog.decode(V_HEX, 'hex');
END;
$$;

CREATE PROCEDURE VELTA.SET_ROLE(P_ROLE varchar, P_SENHA varchar)
LANGUAGE plpgsql AS $$
DECLARE
  R record;
BEGIN
  IF P_ROLE IS NULL THEN
    PERFORM pg_catalog.set_config('velta.role', '', false);
    RETURN;
  END IF;
  SELECT PASSWORD_SALT, PASSWORD_HASH, COALESCE(HASH_ITERATIONS, 0) AS ITERACOES INTO R
    FROM VELTA.DATABASE_ROLE WHERE ROLE_NAME = P_ROLE;
  IF NOT FOUND THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'ORA-01919: role does not exist';
  END IF;
  IF COALESCE(R.PASSWORD_HASH, '') <> ''
     AND (P_SENHA IS NULL OR R.ITERACOES <= 0
          OR VELTA.PBKDF2_SHA256(P_SENHA, pg_catalog.decode(COALESCE(R.PASSWORD_SALT, ''), 'hex'), R.ITERACOES::integer)
             <> pg_catalog.decode(R.PASSWORD_HASH, 'hex')) THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'ORA-01979: missing or invalid password for role';
  END IF;
  PERFORM pg_catalog.set_config('velta.role', P_ROLE, false);
END;
$$;

-- The role SET ROLE enabled in this session; null for none.
CREATE FUNCTION VELTA.SESSION_ROLE() RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT NULLIF(pg_catalog.current_setting('velta.role', true), '')::varchar
$$;

-- Defines or redefines a role; only a salted hash of the password is stored (null or '': no password).
CREATE PROCEDURE VELTA.CREATE_ROLE(P_ROLE varchar, P_SENHA varchar)
LANGUAGE plpgsql AS $$
DECLARE
  C_ITERACOES CONSTANT integer := 20000;
  V_SAL bytea := public.gen_random_bytes(16);
  V_COM_SENHA boolean := COALESCE(P_SENHA, '') <> '';
BEGIN
  INSERT INTO VELTA.DATABASE_ROLE (ROLE_NAME, PASSWORD_SALT, PASSWORD_HASH, HASH_ITERATIONS)
  VALUES (P_ROLE,
          CASE WHEN V_COM_SENHA THEN pg_catalog.encode(V_SAL, 'hex') END,
          CASE WHEN V_COM_SENHA THEN pg_catalog.encode(VELTA.PBKDF2_SHA256(P_SENHA, V_SAL, C_ITERACOES), 'hex') END,
          C_ITERACOES)
  ON CONFLICT (ROLE_NAME) DO UPDATE
     SET PASSWORD_SALT = EXCLUDED.PASSWORD_SALT, PASSWORD_HASH = EXCLUDED.PASSWORD_HASH,
         HASH_ITERATIONS = EXCLUDED.HASH_ITERATIONS;
END;
$$;
