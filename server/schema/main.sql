-- main.db: Oracle's one-row table and the stand-in's own catalogue.
CREATE TABLE DUAL (DUMMY VARCHAR2(1));
INSERT INTO DUAL VALUES ('X');
-- Sequences: the next value handed out is ULTIMO_VALOR + INCREMENTO.
CREATE TABLE SEQUENCIA (
  NOME        VARCHAR2(61) NOT NULL PRIMARY KEY, -- "SCHEMA.NAME", upper case
  ULTIMO_VALOR NUMBER NOT NULL,
  INCREMENTO  NUMBER DEFAULT 1 NOT NULL
);
INSERT INTO SEQUENCIA (NOME, ULTIMO_VALOR, INCREMENTO) VALUES
  ('KORVA_CST.SQ_APURACAO_CUSTO', 0, 1),
  ('KORVA_CST.SQ_APURACAO_MOVIMENTO', 0, 1),
  ('KORVA_CST.SQ_APURACAO_LINHA', 0, 1);
-- Roles with the hash of their password (never the clear text).
CREATE TABLE PAPEL (
  NOME       VARCHAR2(30) NOT NULL PRIMARY KEY,
  SENHA_HASH VARCHAR2(128)
);
-- Shift of the server's clock against the machine's, in seconds, so tests can skew SYSDATE.
CREATE TABLE RELOGIO (DESLOCAMENTO_SEGUNDOS NUMBER NOT NULL);
INSERT INTO RELOGIO VALUES (0);
-- What the folder is: a marker and the format version, checked before any use.
CREATE TABLE CATALOGO (CHAVE VARCHAR2(30) NOT NULL PRIMARY KEY, VALOR VARCHAR2(200));
