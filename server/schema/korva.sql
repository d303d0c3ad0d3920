-- Schema KORVA (korva.db): the suite's core, as far as the module sees it.
-- The session parameter rows live in each session's own TEMP.KORVA_SESSION, as the server keeps
-- them per session. This table stays so that folders made now open in earlier versions, which
-- expect it and keep their rows here.
CREATE TABLE KORVA_SESSION (
  NAME    VARCHAR2(100) NOT NULL,
  C_VALUE VARCHAR2(4000),
  N_VALUE NUMBER
);
-- The stand-in's users. SENHA_HASH is never the clear password.
CREATE TABLE USUARIO (
  USUARIO VARCHAR2(30) NOT NULL PRIMARY KEY,
  NOME    VARCHAR2(100)
);
-- Rights of a user; a NULL right is one the server leaves undefined (granted).
CREATE TABLE USUARIO_DIREITO (
  USUARIO   VARCHAR2(30) NOT NULL PRIMARY KEY REFERENCES USUARIO(USUARIO),
  NO_INSERT NUMBER,
  NO_UPDATE NUMBER,
  NO_DELETE NUMBER
);
-- Companies each user may see.
CREATE TABLE USUARIO_EMPRESA (
  USUARIO        VARCHAR2(30) NOT NULL,
  CODIGO_EMPRESA NUMBER NOT NULL,
  PRIMARY KEY (USUARIO, CODIGO_EMPRESA)
);
-- Portuguese texts of the server's errors, by error code ("ORA-20001").
CREATE TABLE ERRO_MENSAGEM (
  CODIGO_ERRO VARCHAR2(20) NOT NULL PRIMARY KEY,
  MENSAGEM    VARCHAR2(4000) NOT NULL
);
-- KORVA_SESSION_USER() is the stand-in's session user function.
CREATE VIEW EMPRESAS_PERMITIDAS AS
  SELECT CODIGO_EMPRESA FROM USUARIO_EMPRESA WHERE USUARIO = KORVA_SESSION_USER();
-- The Portuguese texts of the errors the module may meet.
INSERT INTO ERRO_MENSAGEM (CODIGO_ERRO, MENSAGEM) VALUES
  ('ORA-00001', 'Registro duplicado: já existe um registro com esta chave.'),
  ('ORA-01400', 'Campo obrigatório não informado.'),
  ('ORA-01858', 'Data inválida: foi encontrado um caractere não numérico onde se esperava um número.'),
  ('ORA-01843', 'Data inválida: mês inválido.'),
  ('ORA-01847', 'Data inválida: o dia deve estar entre 1 e o último dia do mês.'),
  ('ORA-01979', 'Senha do papel do sistema ausente ou inválida. Contate o administrador.'),
  ('ORA-02289', 'Sequência não existe.'),
  ('ORA-20001', 'Apuração de custo não encontrada.'),
  ('ORA-20002', 'Apuração fechada: desfaça o fechamento antes de alterar a apuração.'),
  ('ORA-20003', 'Apuração já calculada: desfaça a apuração antes de apurar novamente.'),
  ('ORA-20004', 'Apuração não calculada: não há apuração a desfazer.'),
  ('ORA-20005', 'Apuração já está fechada.'),
  ('ORA-20006', 'Apuração não está fechada: não há fechamento a desfazer.'),
  ('ORA-20007', 'Percentual de rateio inválido: o percentual a distribuir de um grupo de rateio deve estar entre 0 e 100.'),
  ('ORA-20008', 'Apuração não calculada: apure o período antes de fechá-lo.'),
  ('ORA-20010', 'Falha na contabilização on-line do custeio.');
