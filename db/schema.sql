-- Salvenor database structure. The program creates no table itself: this file
-- serves new installations, the demo and the tests.
-- Dates are CHAR(10) "YYYY-MM-DD" texts, compared as texts.

CREATE TABLE customer (
  code       VARCHAR(6)   NOT NULL,
  compname   VARCHAR(100) NOT NULL DEFAULT '',
  compalias  VARCHAR(100) NOT NULL DEFAULT '',
  ceoname    VARCHAR(50)  NOT NULL DEFAULT '',
  compsn     VARCHAR(20)  NOT NULL DEFAULT '',
  telno1     VARCHAR(20)  NOT NULL DEFAULT '',
  telno2     VARCHAR(20)  NOT NULL DEFAULT '',
  fax        VARCHAR(20)  NOT NULL DEFAULT '',
  hpno       VARCHAR(20)  NOT NULL DEFAULT '',
  zipcode    VARCHAR(7)   NOT NULL DEFAULT '',
  addr1      VARCHAR(150) NOT NULL DEFAULT '',
  addr2      VARCHAR(150) NOT NULL DEFAULT '',
  status     VARCHAR(100) NOT NULL DEFAULT '',
  item       VARCHAR(100) NOT NULL DEFAULT '',
  regdate    CHAR(10)     NOT NULL DEFAULT '',
  part       TINYINT      NOT NULL DEFAULT 1,
  bigo       VARCHAR(255) NOT NULL DEFAULT '',
  hidden     TINYINT      NOT NULL DEFAULT 0,
  pricetype  TINYINT      NOT NULL DEFAULT 0,
  PRIMARY KEY (code),
  KEY ix_customer_part_name (part, compname),
  KEY ix_customer_hidden_part (hidden, part),
  KEY ix_customer_part_alias (part, hidden, compalias)
) ENGINE=InnoDB DEFAULT CHARSET=euckr COLLATE=euckr_korean_ci;

CREATE TABLE products (
  code          VARCHAR(6)   NOT NULL,
  barcode_bx1   VARCHAR(30)  NOT NULL DEFAULT '',
  barcode_ea1   VARCHAR(30)  NOT NULL DEFAULT '',
  name          VARCHAR(100) NOT NULL DEFAULT '',
  packqnt       DOUBLE       NOT NULL DEFAULT 0,
  regdate       CHAR(10)     NOT NULL DEFAULT '',
  bigo          VARCHAR(255) NOT NULL DEFAULT '',
  ccode         VARCHAR(6)   NOT NULL DEFAULT '',
  hidden        TINYINT      NOT NULL DEFAULT 0,
  buyprice_bx1  DOUBLE       NOT NULL DEFAULT 0,
  buyprice_ea1  DOUBLE       NOT NULL DEFAULT 0,
  saleprice_bx1 DOUBLE       NOT NULL DEFAULT 0,
  saleprice_ea1 DOUBLE       NOT NULL DEFAULT 0,
  saleprice_bx2 DOUBLE       NOT NULL DEFAULT 0,
  saleprice_ea2 DOUBLE       NOT NULL DEFAULT 0,
  keyword1      VARCHAR(100) NOT NULL DEFAULT '',
  keyword2      VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (code),
  KEY ix_products_barcode_bx1 (barcode_bx1),
  KEY ix_products_barcode_ea1 (barcode_ea1),
  KEY ix_products_name (name),
  KEY ix_products_ccode (ccode),
  KEY ix_products_keyword1 (keyword1),
  KEY ix_products_keyword2 (keyword2)
) ENGINE=InnoDB DEFAULT CHARSET=euckr COLLATE=euckr_korean_ci;

CREATE TABLE local_user (
  code      VARCHAR(2)   NOT NULL,
  loginid   VARCHAR(20)  NOT NULL,
  name      VARCHAR(50)  NOT NULL DEFAULT '',
  loginpwd  VARCHAR(20)  NOT NULL DEFAULT '',
  telno     VARCHAR(20)  NOT NULL DEFAULT '',
  hpno      VARCHAR(20)  NOT NULL DEFAULT '',
  bigo      VARCHAR(255) NOT NULL DEFAULT '',
  hidden    TINYINT      NOT NULL DEFAULT 0,
  PRIMARY KEY (code),
  UNIQUE KEY ux_local_user_loginid (loginid)
) ENGINE=InnoDB DEFAULT CHARSET=euckr COLLATE=euckr_korean_ci;

CREATE TABLE office (
  code      INT          NOT NULL,
  compname  VARCHAR(100) NOT NULL DEFAULT '',
  ceoname   VARCHAR(50)  NOT NULL DEFAULT '',
  compsn    VARCHAR(20)  NOT NULL DEFAULT '',
  telno1    VARCHAR(20)  NOT NULL DEFAULT '',
  telno2    VARCHAR(20)  NOT NULL DEFAULT '',
  fax       VARCHAR(20)  NOT NULL DEFAULT '',
  hpno      VARCHAR(20)  NOT NULL DEFAULT '',
  status    VARCHAR(100) NOT NULL DEFAULT '',
  item      VARCHAR(100) NOT NULL DEFAULT '',
  zipcode   VARCHAR(7)   NOT NULL DEFAULT '',
  addr1     VARCHAR(150) NOT NULL DEFAULT '',
  addr2     VARCHAR(150) NOT NULL DEFAULT '',
  bigo      VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (code)
) ENGINE=InnoDB DEFAULT CHARSET=euckr COLLATE=euckr_korean_ci;

CREATE TABLE sale_m (
  idx       INT          NOT NULL AUTO_INCREMENT,
  dealdate  CHAR(10)     NOT NULL,
  ccode     VARCHAR(6)   NOT NULL,
  seq       INT          NOT NULL,
  prnbigo1  VARCHAR(255) NOT NULL DEFAULT '',
  prnbigo2  VARCHAR(255) NOT NULL DEFAULT '',
  prnbigo3  VARCHAR(255) NOT NULL DEFAULT '',
  regucode  VARCHAR(2)   NOT NULL DEFAULT '',
  PRIMARY KEY (idx),
  UNIQUE KEY ux_sale_m_slip (dealdate, ccode, seq),
  KEY ix_sale_m_cust_date (ccode, dealdate)
) ENGINE=InnoDB DEFAULT CHARSET=euckr COLLATE=euckr_korean_ci;

CREATE TABLE buy_m (
  idx       INT          NOT NULL AUTO_INCREMENT,
  dealdate  CHAR(10)     NOT NULL,
  ccode     VARCHAR(6)   NOT NULL,
  seq       INT          NOT NULL,
  prnbigo1  VARCHAR(255) NOT NULL DEFAULT '',
  prnbigo2  VARCHAR(255) NOT NULL DEFAULT '',
  prnbigo3  VARCHAR(255) NOT NULL DEFAULT '',
  regucode  VARCHAR(2)   NOT NULL DEFAULT '',
  PRIMARY KEY (idx),
  UNIQUE KEY ux_buy_m_slip (dealdate, ccode, seq),
  KEY ix_buy_m_cust_date (ccode, dealdate)
) ENGINE=InnoDB DEFAULT CHARSET=euckr COLLATE=euckr_korean_ci;

CREATE TABLE sale_d (
  idx1      INT          NOT NULL,
  idx2      INT          NOT NULL,
  pcode     VARCHAR(6)   NOT NULL DEFAULT '',
  pname     VARCHAR(100) NOT NULL DEFAULT '',
  packqnt   DOUBLE       NOT NULL DEFAULT 0,
  price_bx  DOUBLE       NOT NULL DEFAULT 0,
  price_ea  DOUBLE       NOT NULL DEFAULT 0,
  qnt_bx    DOUBLE       NOT NULL DEFAULT 0,
  qnt_ea    DOUBLE       NOT NULL DEFAULT 0,
  total     DOUBLE       NOT NULL DEFAULT 0,
  magin     DOUBLE       NOT NULL DEFAULT 0,
  PRIMARY KEY (idx1, idx2),
  KEY ix_sale_d_pcode (pcode)
) ENGINE=InnoDB DEFAULT CHARSET=euckr COLLATE=euckr_korean_ci;

CREATE TABLE buy_d (
  idx1      INT          NOT NULL,
  idx2      INT          NOT NULL,
  pcode     VARCHAR(6)   NOT NULL DEFAULT '',
  pname     VARCHAR(100) NOT NULL DEFAULT '',
  packqnt   DOUBLE       NOT NULL DEFAULT 0,
  price_bx  DOUBLE       NOT NULL DEFAULT 0,
  price_ea  DOUBLE       NOT NULL DEFAULT 0,
  qnt_bx    DOUBLE       NOT NULL DEFAULT 0,
  qnt_ea    DOUBLE       NOT NULL DEFAULT 0,
  total     DOUBLE       NOT NULL DEFAULT 0,
  PRIMARY KEY (idx1, idx2),
  KEY ix_buy_d_pcode (pcode)
) ENGINE=InnoDB DEFAULT CHARSET=euckr COLLATE=euckr_korean_ci;

CREATE TABLE taxlist (
  idx       INT          NOT NULL AUTO_INCREMENT,
  part      TINYINT      NOT NULL,
  taxtype   TINYINT      NOT NULL DEFAULT 1,
  ccode     VARCHAR(6)   NOT NULL,
  issuedate CHAR(10)     NOT NULL,
  pname     VARCHAR(100) NOT NULL DEFAULT '',
  amount    DOUBLE       NOT NULL DEFAULT 0,
  tax       DOUBLE       NOT NULL DEFAULT 0,
  PRIMARY KEY (idx),
  KEY ix_taxlist_cust_date (ccode, issuedate),
  KEY ix_taxlist_part_date (part, issuedate)
) ENGINE=InnoDB DEFAULT CHARSET=euckr COLLATE=euckr_korean_ci;

CREATE TABLE options (
  optname   VARCHAR(50)  NOT NULL,
  optvalue  VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (optname)
) ENGINE=InnoDB DEFAULT CHARSET=euckr COLLATE=euckr_korean_ci;

CREATE TABLE dbversion (
  dbid      VARCHAR(20)  NOT NULL,
  ver       INT          NOT NULL,
  PRIMARY KEY (dbid)
) ENGINE=InnoDB DEFAULT CHARSET=euckr COLLATE=euckr_korean_ci;

INSERT INTO dbversion (dbid, ver) VALUES ('main', 1);
