"""Checks d88info's JSON documents against doc/report.schema.json.

    validate_report.py SCHEMA DOCUMENT...

Exit status 0 when every document follows the schema; 2 when the validator
(python3-jsonschema) is not installed; 1 otherwise, with what does not hold.
"""
import json
import sys

try:
    import jsonschema
except ImportError:
    print("python3-jsonschema is not installed", file=sys.stderr)
    sys.exit(2)


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        schema = json.load(f)
    validator = jsonschema.Draft202012Validator(schema)
    jsonschema.Draft202012Validator.check_schema(schema)
    failed = False
    for path in sys.argv[2:]:
        with open(path, encoding="utf-8") as f:
            document = json.load(f)
        for error in validator.iter_errors(document):
            failed = True
            where = "/".join(str(part) for part in error.absolute_path)
            print(f"{path}: /{where}: {error.message[:300]}", file=sys.stderr)
    sys.exit(1 if failed else 0)


main()
