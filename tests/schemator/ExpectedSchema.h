/*
 * Holds the schema a fresh build must produce, table by table, and derives from it the layout an
 * upgrade must leave. CreatedTables builds a static list of ExpectedTable entries once.
 * CreatedTable finds one of them by name, and UpgradedTable copies that entry and rewrites only
 * the parts that differ after an upgrade. Column strings carry five "|" fields, the last empty
 * when the column has no comment. Key strings carry four, the last "yes" or "no".
 */
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The twenty tables as a new database must hold them: columns "name|type|null|default|comment",
// keys "name|kind|columns|USING BTREE", and the next automatic id after the seed rows.
struct ExpectedTable
{
    // The table name as the database reports it; lookups compare it exactly.
    QString name;
    // The next automatic id after the seed rows: categories expects 33 after its 32 seeded rows,
    // and users 2 after its single user.
    qlonglong nextId;
    // In the default field, "none" stands for a column with no default and "NULL" for a default of
    // NULL.
    QStringList columns;
    // Keys listed in the order they are defined, each as name, kind, columns joined by commas, and
    // the USING BTREE flag.
    QStringList keys;
};

// Returns a reference to one list built on first use; a C++ function-local static is initialized
// once, even with several threads, and lives to the end of the program. The twenty entries are in
// byte order of their names, so contracts is the third and countries the fourth, and
// "product_images" sorts before "products" because "_" is lower than "s".
inline const std::vector<ExpectedTable> &CreatedTables()
{
    // The default values keep their SQL quotes, as in "'0'", while keywords such as
    // CURRENT_TIMESTAMP stay bare, so comparisons must keep the text exactly as written.
    static const std::vector<ExpectedTable> tables{
    {"categories", 33,
     {
      "id|int(10) unsigned|NOT NULL|auto_increment|",
      "parent_id|int(10) unsigned|NOT NULL|'0'|",
      "active|tinyint(1)|NOT NULL|'1'|",
      "name|varchar(64)|NOT NULL|none|",
      "path|text|NOT NULL|none|",
      "details|text|NULL|none|",
     },
     {
      "PRIMARY|PRIMARY KEY|id|no",
      "Index_1|UNIQUE|name|no",
      "Index_2|INDEX|parent_id,active|no",
      "Index_3|FULLTEXT|path,details|no",
     }},
    {"contacts", 1,
     {
      "id|int(10) unsigned|NOT NULL|auto_increment|",
      "agent_id|int(10) unsigned|NOT NULL|none|",
      "active|tinyint(1) unsigned|NOT NULL|'0'|0 - deactivated; 1-active",
      "public|tinyint(1) unsigned|NOT NULL|'0'|0 - not public; 1 - public",
      "firstname|varchar(64)|NULL|NULL|",
      "middlename|varchar(64)|NULL|NULL|",
      "lastname|varchar(64)|NULL|NULL|",
      "country|varchar(64)|NULL|NULL|",
      "state|varchar(64)|NULL|NULL|",
      "city|varchar(64)|NULL|NULL|",
      "district|varchar(64)|NULL|NULL|",
      "street_name|varchar(64)|NULL|NULL|",
      "street_number|varchar(8)|NULL|NULL|",
      "apartment_number|varchar(8)|NULL|NULL|",
      "block_number|varchar(8)|NULL|NULL|",
      "address_details|varchar(256)|NULL|NULL|",
      "cnp|varchar(64)|NULL|NULL|",
      "seria|varchar(4)|NULL|NULL|",
      "seria_number|varchar(64)|NULL|NULL|",
      "social_security_number|varchar(64)|NULL|NULL|",
      "homephone|varchar(16)|NULL|NULL|",
      "officephone|varchar(16)|NULL|NULL|",
      "mobilephone|varchar(16)|NULL|NULL|",
      "email|varchar(128)|NULL|NULL|",
      "details|mediumtext|NULL|none|",
     },
     {
      "PRIMARY|PRIMARY KEY|id|no",
      "Index_1|INDEX|active,public,agent_id|yes",
      "Index_2|INDEX|firstname,middlename,lastname,cnp,seria,seria_number,social_security_number|yes",
      "Index_3|INDEX|country,state,city,district,address_details|yes",
      "Index_4|INDEX|street_name,street_number,apartment_number,block_number|yes",
      "Index_5|INDEX|homephone,officephone,mobilephone,email|yes",
      "Index_6|FULLTEXT|details|no",
     }},
    {"contracts", 1,
     {
      "id|int(10) unsigned|NOT NULL|auto_increment|",
      "name|varchar(256)|NOT NULL|none|",
      "contract|longblob|NULL|none|",
     },
     {
      "PRIMARY|PRIMARY KEY|id|no",
      "Index_1|UNIQUE|name|no",
     }},
    {"countries", 249,
     {
      "id|int(10) unsigned|NOT NULL|auto_increment|",
      "domain|varchar(4)|NOT NULL|none|",
      "country|varchar(128)|NOT NULL|none|",
     },
     {
      "PRIMARY|PRIMARY KEY|id|no",
      "Index_1|INDEX|domain,country|yes",
     }},
    {"currency", 50,
     {
      "id|int(10) unsigned|NOT NULL|auto_increment|",
      "currency|varchar(32)|NOT NULL|none|",
     },
     {
      "PRIMARY|PRIMARY KEY|id|no",
      "Index_1|INDEX|currency|no",
     }},
    {"equations", 1,
     {
      "id|int(10) unsigned|NOT NULL|auto_increment|",
      "cyclic|tinyint(1) unsigned|NOT NULL|'0'|0 - not cyclic; 1 - is computed cyclicly until the PRODUCT_PRICE is zero",
      "name|varchar(256)|NULL|NULL|",
      "equation|text|NULL|none|",
     },
     {
      "PRIMARY|PRIMARY KEY|id|no",
      "Index_1|UNIQUE|name|yes",
      "Index_2|INDEX|cyclic|yes",
      "Index_3|FULLTEXT|equation|no",
     }},
    {"options", 6,
     {
      "id|int(10) unsigned|NOT NULL|auto_increment|",
      "active|tinyint(1)|NOT NULL|'1'|",
      "var_name|varchar(64)|NOT NULL|none|",
      "var_value|varchar(256)|NOT NULL|none|",
      "details|varchar(256)|NULL|NULL|",
     },
     {
      "PRIMARY|PRIMARY KEY|id|no",
      "Index_1|UNIQUE|var_name|yes",
      "Index_2|INDEX|active|no",
      "Index_3|INDEX|var_value,details|no",
     }},
    {"owner_details", 1,
     {
      "id|int(10) unsigned|NOT NULL|auto_increment|",
      "product_id|int(10) unsigned|NOT NULL|none|Parent agent id",
      "firstname|varchar(64)|NULL|NULL|",
      "middlename|varchar(64)|NULL|NULL|",
      "lastname|varchar(64)|NULL|NULL|",
      "cnp|varchar(64)|NULL|NULL|",
      "seria|varchar(4)|NULL|NULL|",
      "seria_number|varchar(64)|NULL|NULL|",
      "social_security_number|varchar(64)|NULL|NULL|",
      "country|varchar(64)|NULL|NULL|",
      "state|varchar(64)|NULL|NULL|",
      "city|varchar(64)|NULL|NULL|",
      "district|varchar(64)|NULL|NULL|",
      "street_name|varchar(64)|NULL|NULL|",
      "street_number|varchar(8)|NULL|NULL|",
      "apartment_number|varchar(8)|NULL|NULL|",
      "block_number|varchar(8)|NULL|NULL|",
      "address_details|varchar(256)|NULL|NULL|",
      "homephone|varchar(16)|NULL|NULL|",
      "officephone|varchar(16)|NULL|NULL|",
      "mobilephone|varchar(16)|NULL|NULL|",
      "email|varchar(128)|NULL|NULL|",
      "details|mediumtext|NULL|none|",
     },
     {
      "PRIMARY|PRIMARY KEY|id,product_id|no",
      "Index_1|INDEX|firstname,middlename,lastname,cnp,seria,seria_number,social_security_number|no",
      "Index_2|INDEX|country,state,city,district,address_details|no",
      "Index_3|INDEX|street_name,street_number,apartment_number,block_number|no",
      "Index_4|INDEX|homephone,officephone,mobilephone,email|no",
      "Index_5|FULLTEXT|details|no",
     }},
    {"product_details", 1,
     {
      "id|int(10) unsigned|NOT NULL|auto_increment|",
      "product_id|int(10) unsigned|NOT NULL|none|Parent agent id",
      "country|varchar(128)|NULL|NULL|",
      "state|varchar(64)|NULL|NULL|",
      "city|varchar(64)|NULL|NULL|",
      "district|varchar(64)|NULL|NULL|",
      "street_name|varchar(64)|NULL|NULL|",
      "street_number|varchar(8)|NULL|NULL|",
      "total_surface|decimal(32,4)|NULL|'0.0000'|",
      "level_surface|decimal(32,4)|NULL|'0.0000'|",
      "surface_unit|varchar(16)|NULL|'Metre'|The measure unit (ex. metre)",
      "levels_number|int(11)|NULL|'0'|",
      "sublevels_number|int(11)|NULL|'0'|",
      "block_number|varchar(8)|NULL|NULL|Apartment house number or block number",
      "apartment_number|varchar(8)|NULL|NULL|Apartment number from a block",
      "apartment_level|int(11)|NULL|'0'|",
      "address_details|varchar(256)|NULL|NULL|",
      "rooms_number|int(10) unsigned|NULL|'0'|",
      "bathrooms_number|int(10) unsigned|NULL|'0'|",
      "rent_period_start|date|NULL|NULL|",
      "rent_period_end|date|NULL|NULL|",
      "rent_type|varchar(64)|NULL|NULL|daily;weekly;monthly;3months;6months;yearly;",
      "price|decimal(32,4)|NULL|'0.0000'|",
      "currency|varchar(64)|NULL|NULL|",
      "details|text|NULL|none|",
     },
     {
      "PRIMARY|PRIMARY KEY|id,product_id|no",
      "Index_1|INDEX|country,state,city,district,address_details|no",
      "Index_2|INDEX|street_name,street_number,surface_unit,block_number,apartment_number,rent_type,currency|no",
      "Index_3|INDEX|levels_number,sublevels_number,apartment_level,rooms_number,bathrooms_number|no",
      "Index_4|INDEX|total_surface,level_surface,price|no",
      "Index_5|INDEX|rent_period_start,rent_period_end|no",
      "Index_6|FULLTEXT|details|no",
     }},
    {"product_images", 2,
     {
      "id|int(10) unsigned|NOT NULL|auto_increment|",
      "product_id|int(10) unsigned|NOT NULL|none|",
      "image_name|varchar(128)|NOT NULL|none|",
      "img|longblob|NULL|none|",
     },
     {
      "PRIMARY|PRIMARY KEY|id|no",
      "Index_1|INDEX|product_id,image_name|yes",
     }},
    {"products", 1,
     {
      "id|int(10) unsigned|NOT NULL|auto_increment|",
      "agent_id|int(10) unsigned|NOT NULL|none|Parent agent id",
      "category_id|int(10) unsigned|NOT NULL|none|Parent category id",
      "active|tinyint(1) unsigned|NOT NULL|'1'|",
      "type|tinyint(1) unsigned|NOT NULL|'1'|0 - seller; 1 - buyer; 2 - offer rent; 3 - ask rent",
      "public|tinyint(1) unsigned|NOT NULL|'1'|0 - not public; 1 - public",
      "transaction_type|tinyint(1) unsigned|NOT NULL|'0'|0 - none; 1 - seller; 2 - buyer; 3 - offer rent; 4 - ask rent",
      "transaction_executed|tinyint(1) unsigned|NOT NULL|'0'|0 - transaction not executed; 1 - transaction executed",
      "trs_associated_id|int(10) unsigned|NOT NULL|'0'|The id from this collumn is from a product that is associate to product from this line, into an executed transaction",
      "product_name|varchar(64)|NOT NULL|none|",
      "path_agent|text|NOT NULL|none|",
      "path_category|text|NOT NULL|none|",
     },
     {
      "PRIMARY|PRIMARY KEY|id|yes",
      "Index_1|UNIQUE|product_name|yes",
      "Index_2|INDEX|agent_id,category_id|no",
      "Index_3|INDEX|transaction_type,transaction_executed,trs_associated_id|no",
      "Index_4|INDEX|active,type,public|yes",
      "Index_5|FULLTEXT|path_agent,path_category|no",
     }},
    {"tax", 1,
     {
      "id|int(10) unsigned|NOT NULL|auto_increment|",
      "type|tinyint(1) unsigned|NOT NULL|'0'|0 - fix value; 1 - percent % value from product price",
      "value|decimal(32,4)|NULL|NULL|",
      "name|varchar(128)|NOT NULL|none|",
     },
     {
      "PRIMARY|PRIMARY KEY|id|no",
      "Index_1|UNIQUE|name|no",
      "Index_2|INDEX|type,value|yes",
     }},
    {"trans_contracts", 1,
     {
      "id|int(10) unsigned|NOT NULL|auto_increment|",
      "transaction_id|int(10) unsigned|NOT NULL|none|",
      "name|varchar(256)|NOT NULL|none|",
      "contract|longblob|NULL|none|",
     },
     {
      "PRIMARY|PRIMARY KEY|id|no",
      "Index_1|INDEX|transaction_id,name|yes",
     }},
    {"trans_owner_details", 1,
     {
      "id|int(10) unsigned|NOT NULL|auto_increment|",
      "product_id|int(10) unsigned|NOT NULL|none|Parent agent id",
      "firstname|varchar(64)|NULL|NULL|",
      "middlename|varchar(64)|NULL|NULL|",
      "lastname|varchar(64)|NULL|NULL|",
      "cnp|varchar(64)|NULL|NULL|",
      "seria|varchar(4)|NULL|NULL|",
      "seria_number|varchar(64)|NULL|NULL|",
      "social_security_number|varchar(64)|NULL|NULL|",
      "country|varchar(64)|NULL|NULL|",
      "state|varchar(64)|NULL|NULL|",
      "city|varchar(64)|NULL|NULL|",
      "district|varchar(64)|NULL|NULL|",
      "street_name|varchar(64)|NULL|NULL|",
      "street_number|varchar(8)|NULL|NULL|",
      "apartment_number|varchar(8)|NULL|NULL|",
      "block_number|varchar(8)|NULL|NULL|",
      "address_details|varchar(256)|NULL|NULL|",
      "homephone|varchar(16)|NULL|NULL|",
      "officephone|varchar(16)|NULL|NULL|",
      "mobilephone|varchar(16)|NULL|NULL|",
      "email|varchar(128)|NULL|NULL|",
      "details|mediumtext|NULL|none|",
     },
     {
      "PRIMARY|PRIMARY KEY|id,product_id|no",
      "Index_1|INDEX|firstname,middlename,lastname,cnp,seria,seria_number,social_security_number|no",
      "Index_2|INDEX|country,state,city,district,address_details|no",
      "Index_3|INDEX|street_name,street_number,apartment_number,block_number|no",
      "Index_4|INDEX|homephone,officephone,mobilephone,email|no",
      "Index_5|FULLTEXT|details|no",
     }},
    {"trans_product_details", 1,
     {
      "id|int(10) unsigned|NOT NULL|auto_increment|",
      "product_id|int(10) unsigned|NOT NULL|none|Product id",
      "country|varchar(128)|NULL|NULL|",
      "state|varchar(64)|NULL|NULL|",
      "city|varchar(64)|NULL|NULL|",
      "district|varchar(64)|NULL|NULL|",
      "street_name|varchar(64)|NULL|NULL|",
      "street_number|varchar(8)|NULL|NULL|",
      "total_surface|decimal(32,4)|NULL|'0.0000'|",
      "level_surface|decimal(32,4)|NULL|'0.0000'|",
      "surface_unit|varchar(16)|NULL|'Metre'|The measure unit (ex. metre)",
      "levels_number|int(11)|NULL|'0'|",
      "sublevels_number|int(11)|NULL|'0'|",
      "block_number|varchar(8)|NULL|NULL|Apartment house number or block number",
      "apartment_number|varchar(8)|NULL|NULL|Apartment number from a block",
      "apartment_level|int(11)|NULL|'0'|",
      "address_details|varchar(256)|NULL|NULL|",
      "rooms_number|int(10) unsigned|NULL|'0'|",
      "bathrooms_number|int(10) unsigned|NULL|'0'|",
      "rent_period_start|date|NULL|NULL|",
      "rent_period_end|date|NULL|NULL|",
      "rent_type|varchar(64)|NULL|NULL|daily;weekly;monthly;3months;6months;yearly;",
      "price|decimal(32,4)|NULL|'0.0000'|",
      "currency|varchar(64)|NULL|NULL|",
      "details|text|NULL|none|",
     },
     {
      "PRIMARY|PRIMARY KEY|id,product_id|no",
      "Index_1|INDEX|country,state,city,district,street_name,street_number,block_number,apartment_number,address_details|no",
      "Index_2|INDEX|surface_unit,rent_type,currency|no",
      "Index_3|INDEX|total_surface,level_surface,price|no",
      "Index_4|INDEX|levels_number,sublevels_number,apartment_level,rooms_number,bathrooms_number|no",
      "Index_5|INDEX|rent_period_start,rent_period_end|no",
      "Index_6|FULLTEXT|details|no",
     }},
    {"trans_product_images", 1,
     {
      "id|int(10) unsigned|NOT NULL|auto_increment|",
      "product_id|int(10) unsigned|NOT NULL|none|",
      "image_name|varchar(128)|NOT NULL|none|",
      "img|longblob|NULL|none|",
     },
     {
      "PRIMARY|PRIMARY KEY|id,product_id|no",
      "Index_1|INDEX|image_name|no",
     }},
    {"trans_tax", 1,
     {
      "id|int(10) unsigned|NOT NULL|auto_increment|",
      "transaction_id|int(10) unsigned|NOT NULL|none|",
      "type|tinyint(1) unsigned|NOT NULL|none|0 - fixed value; 1 - percent % value from product price",
      "value|decimal(32,4)|NULL|NULL|",
      "name|varchar(128)|NOT NULL|none|",
     },
     {
      "PRIMARY|PRIMARY KEY|id|no",
      "Index_1|INDEX|name|no",
      "Index_2|INDEX|transaction_id|yes",
      "Index_3|INDEX|type,value|no",
     }},
    {"transactions", 1,
     {
      "id|int(10) unsigned|NOT NULL|auto_increment|",
      "active|tinyint(1) unsigned|NOT NULL|'1'|0 - inactive; 1 - active",
      "main_id|int(10) unsigned|NOT NULL|none|",
      "second_id|int(10) unsigned|NOT NULL|none|",
      "main_cat_id|int(10) unsigned|NOT NULL|none|",
      "second_cat_id|int(10) unsigned|NOT NULL|none|",
      "agent_id|int(10) unsigned|NOT NULL|none|",
      "transaction_type|tinyint(1)|NOT NULL|'0'|0 - seller; 1 - buyer; 2 - offer rent; 3 - ask rent",
      "executed|tinyint(1)|NOT NULL|'0'|0 - transaction not executed; 1 - transaction executed;",
      "main_prod_name|varchar(64)|NOT NULL|none|",
      "second_prod_name|varchar(64)|NOT NULL|none|",
      "agent_username|varchar(64)|NOT NULL|none|",
      "details|text|NULL|none|",
      "open_date|timestamp|NOT NULL|CURRENT_TIMESTAMP|",
      "finalize_date|datetime|NOT NULL|'2007-01-01 11:59:59'|",
     },
     {
      "PRIMARY|PRIMARY KEY|id|no",
      "Index_1|INDEX|open_date,finalize_date|yes",  // a plain index: both rows of one second are kept
      "Index_2|INDEX|main_cat_id,second_cat_id,agent_id,transaction_type,active|yes",
      "Index_3|INDEX|main_prod_name,second_prod_name,agent_username|yes",
      "Index_4|FULLTEXT|details|no",
     }},
    {"users", 2,
     {
      "id|int(10) unsigned|NOT NULL|auto_increment|",
      "parent_id|int(10) unsigned|NOT NULL|none|",
      "active|tinyint(1)|NOT NULL|'1'|",
      "rank|tinyint(1)|NOT NULL|'1'|",
      "sex|tinyint(1)|NOT NULL|'1'|",
      "username|varchar(64)|NOT NULL|none|",
      "password|varchar(40)|NOT NULL|none|",
      "firstname|varchar(64)|NULL|NULL|",
      "middlename|varchar(64)|NULL|NULL|",
      "lastname|varchar(64)|NULL|NULL|",
      "cnp|varchar(64)|NULL|NULL|",
      "seria|varchar(4)|NULL|NULL|",
      "seria_number|varchar(64)|NULL|NULL|",
      "social_security_number|varchar(64)|NULL|NULL|",
      "homephone|varchar(16)|NULL|NULL|",
      "officephone|varchar(16)|NULL|NULL|",
      "mobilephone|varchar(16)|NULL|NULL|",
      "email|varchar(128)|NULL|NULL|",
      "borndate|datetime|NOT NULL|'2007-01-01 11:59:59'|",
      "creationdate|timestamp|NOT NULL|CURRENT_TIMESTAMP|",
      "address|text|NULL|none|",
      "details|text|NULL|none|",
      "path|text|NOT NULL|none|",
     },
     {
      "PRIMARY|PRIMARY KEY|id,parent_id|no",
      "Index_1|UNIQUE|username|no",
      "Index_2|INDEX|rank,sex,active|no",
      "Index_3|INDEX|password,firstname,middlename,lastname,cnp,seria,seria_number,social_security_number|no",
      "Index_4|INDEX|homephone,officephone,mobilephone,email|no",
      "Index_5|INDEX|borndate,creationdate|no",
      "Index_6|FULLTEXT|path,address,details|no",
     }},
    {"usstates", 51,
     {
      "id|int(10) unsigned|NOT NULL|auto_increment|",
      "state|varchar(64)|NOT NULL|none|",
     },
     {
      "PRIMARY|PRIMARY KEY|id|no",
      "Index_1|INDEX|state|no",
     }},
    };
    // The reference stays valid for the whole run, so callers may keep it.
    return tables;
}

// A linear search over the twenty entries; the first with an exactly equal name is returned.
inline const ExpectedTable &CreatedTable(const QString &name)
{
    for (const ExpectedTable &table : CreatedTables())
        if (table.name == name)
            return table;
    // An unknown name aborts the run through qFatal, which does not return, so no value is needed
    // after it.
    qFatal("no expected table %s", qPrintable(name));
}

// The layout an upgrade leaves: every unique and plain key USING BTREE, the primary key without;
// `categories` with `name` before `active` and no default for `parent_id`;
// `trans_product_details` with the keys and the product_id comment of `product_details`;
// `trans_product_images` with the keys of `product_images`.
inline ExpectedTable UpgradedTable(const QString &name)
{
    // Works on a copy so the shared list stays as created.
    ExpectedTable table = CreatedTable(name);
    if (name == "categories") {
        // Columns 2 and 3 are active and name, so the swap puts name before active. Column 1,
        // parent_id, loses its '0' default and gets "none".
        table.columns.swapItemsAt(2, 3);
        table.columns[1] = "parent_id|int(10) unsigned|NOT NULL|none|";
    } else if (name == "trans_product_details") {
        // Both columns and keys come from product_details, so product_id carries the comment
        // "Parent agent id" instead of "Product id".
        table.columns = CreatedTable("product_details").columns;
        table.keys = CreatedTable("product_details").keys;
    } else if (name == "trans_product_images") {
        // Only the keys are taken; the columns stay as created.
        table.keys = CreatedTable("product_images").keys;
    }
    // Each key must have four fields. For example, "Index_1|UNIQUE|name|no" becomes
    // "Index_1|UNIQUE|name|yes", while the products key "PRIMARY|PRIMARY KEY|id|yes" becomes
    // "...|no". FULLTEXT keys also end in "no".
    for (QString &key : table.keys) {
        QStringList parts = key.split('|');
        parts[3] = parts[1] == "UNIQUE" || parts[1] == "INDEX" ? "yes" : "no";
        key = parts.join('|');
    }
    return table;
}
